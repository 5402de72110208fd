// etacs-phonesim: a simulated telephone on a pseudo-terminal, for running
// the service program (or anything else) against it in real time.

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <string_view>
#include <vector>

#include "Options.h"
#include "PtyPhone.h"
#include "platform/BuildInfo.h"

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
    std::FILE* log = nullptr;
    if (!options.log_path.empty()) {
        log = std::fopen(options.log_path.c_str(), "w");
        if (!log) {
            std::perror(options.log_path.c_str());
            return 1;
        }
        std::setvbuf(log, nullptr, _IOLBF, 0);
    }
    const sigset_t wait_mask = CatchStopSignals();
    PtyPhone phone(options.faults);
    if (!phone.Open()) {
        std::fprintf(stderr, "etacs-phonesim: %s\n", phone.Failure().c_str());
        return 1;
    }
    phone.SetLog(log);
    std::printf("%s\n", phone.SlavePath().c_str());
    std::fflush(stdout);
    phone.Run(g_stop, wait_mask);
    phone.SetLog(nullptr);
    if (log) std::fclose(log);
    return 0;
}
