// etacs-phonesim: a simulated telephone on a pseudo-terminal, for running
// the service program (or anything else) against it in real time.

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Options.h"
#include "PtyPhone.h"
#include "Replay.h"
#include "TelephonePeer.h"
#include "platform/BuildInfo.h"
#include "platform/TraceReader.h"
#include "platform/TraceWriter.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) {
    g_stop = 1;
}

// SIGINT and SIGTERM set g_stop; they are blocked except while the run
// waits. Returns the mask to wait with.
sigset_t CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigset_t wait_mask;
    sigprocmask(SIG_BLOCK, &stop_signals, &wait_mask);
    sigdelset(&wait_mask, SIGINT);
    sigdelset(&wait_mask, SIGTERM);
    return wait_mask;
}

void Report(const std::string& what) {
    std::fprintf(stderr, "etacs-phonesim: %s\n", what.c_str());
}

// The replay of path, or null when it cannot be replayed (said on stderr).
std::unique_ptr<etacs::phonesim::Replay> LoadReplay(const std::string& path) {
    const etacs::platform::ParsedTrace trace = etacs::platform::ReadTraceFile(path);
    if (!trace.error.empty()) {
        Report(trace.error);
        return nullptr;
    }
    auto replay = std::make_unique<etacs::phonesim::Replay>(trace.events, path, Report);
    if (!replay->Refusal().empty()) {
        Report(replay->Refusal());
        return nullptr;
    }
    return replay;
}

// Runs the pty until a stop signal or the peer's end; stopped_us is when.
int Serve(etacs::phonesim::Peer& peer, etacs::platform::TraceWriter* log,
          std::int64_t& stopped_us) {
    const sigset_t wait_mask = CatchStopSignals();
    etacs::phonesim::PtyPhone phone(peer);
    if (!phone.Open()) {
        Report(phone.Failure());
        return 1;
    }
    phone.SetLog(log);
    std::printf("%s\n", phone.SlavePath().c_str());
    std::fflush(stdout);
    phone.Run(g_stop, wait_mask);
    stopped_us = phone.NowUs();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace etacs::phonesim;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedOptions parsed = ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "etacs-phonesim: %s (--help lists the switches)\n",
                     parsed.error.c_str());
        return 2;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(ETACS_VERSION_TEXT("etacs-phonesim"), stdout);
        return 0;
    }
    std::unique_ptr<etacs::platform::TraceWriter> log;
    if (!options.log_path.empty()) {
        std::string error;
        log = etacs::platform::TraceWriter::Create(options.log_path, 0,
                                                   "etacs-phonesim " ETACS_VERSION, error);
        if (!log) {
            Report(error);
            return 1;
        }
    }
    int status = 0;
    std::int64_t stopped_us = 0;
    if (options.replay_path.empty()) {
        TelephonePeer telephone(options.faults);
        status = Serve(telephone, log.get(), stopped_us);
    } else {
        const std::unique_ptr<Replay> replay = LoadReplay(options.replay_path);
        if (!replay) return 1;
        status = Serve(*replay, log.get(), stopped_us);
        if (status == 0) {
            const std::string unfinished = replay->Unfinished(stopped_us);
            if (!unfinished.empty()) Report(unfinished);
            status = replay->Status();
        }
    }
    if (log && !log->Failure().empty()) {
        Report(log->Failure());
        if (status == 0) status = 1;
    }
    return status;
}
