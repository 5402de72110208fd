// Records the traces the replay tests keep: each operation of
// TraceOperations against etacs-phonesim --log, in real time over its pty,
// written to FOLDER/<operation>.trace. A recording is kept only when the
// operation left what it leaves against the simulated telephone in process
// and the program's own trace of it carries the same bytes.
//
// Usage: record_traces ETACS-PHONESIM FOLDER [OPERATION...]
// (scripts/record-traces.sh builds and runs it.)

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PhoneRig.h"
#include "TraceOperations.h"
#include "platform/HostSerialLine.h"
#include "platform/TracingLine.h"

namespace {

namespace fs = std::filesystem;
using etacs::traces::Operation;

// The recording of op into folder, or why it is not kept.
std::string Record(const std::string& phonesim, const Operation& op, const fs::path& folder,
                   const fs::path& work) {
    const fs::path kept = folder / (std::string(op.name) + ".trace");
    const fs::path trace = work / "phonesim.trace";
    const fs::path own = work / "program.trace";
    const fs::path job = work / "job";
    fs::create_directories(job);
    const etacs::traces::Outcome expected = etacs::traces::ExpectedOutcome(op, work / "expected");
    op.prepare(job);
    etacs::traces::Outcome outcome;
    {
        const etacs::traces::InFolder in(job);
        etacs::support::PhonesimProcess sim(phonesim, {"--log", trace.string()});
        if (sim.SlavePath().empty()) return "etacs-phonesim did not start";
        etacs::platform::RealClock clock;
        std::string error;
        auto writer =
            etacs::platform::TraceWriter::Create(own, clock.NowUs(), "record_traces", error);
        if (!writer) return error;
        etacs::platform::TracingLine line(
            std::make_unique<etacs::platform::HostSerialLine>(sim.SlavePath()), sim.SlavePath(),
            *writer, clock);
        outcome = etacs::traces::RunOperation(op, clock, line);
        if (sim.Stop() != 0) return "etacs-phonesim did not end cleanly";
    }
    if (outcome.error) return "the operation showed an error";
    if (outcome.screens != expected.screens)
        return "the operation did not show what it shows in process";
    if (outcome.image != expected.image) return "the operation left other data than in process";
    if (outcome.files != expected.files) {
        return "the operation left other files than in process:\n" + outcome.files +
               "where in process:\n" + expected.files;
    }
    const std::string difference = etacs::traces::FirstByteDifference(
        etacs::platform::ReadTraceFile(trace), etacs::platform::ReadTraceFile(own));
    if (!difference.empty())
        return "the program's trace and etacs-phonesim's differ: " + difference;
    fs::copy_file(trace, kept, fs::copy_options::overwrite_existing);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: record_traces ETACS-PHONESIM FOLDER [OPERATION...]\n");
        return 2;
    }
    const std::string phonesim = fs::absolute(argv[1]).string();
    const fs::path folder = fs::absolute(argv[2]);
    const std::vector<std::string> wanted(argv + 3, argv + argc);
    const fs::path work = fs::temp_directory_path() / ("record-traces-" + std::to_string(getpid()));
    int status = 0;
    for (const Operation& op : etacs::traces::Operations()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), op.name) == wanted.end())
            continue;
        fs::remove_all(work);
        const std::string failure = Record(phonesim, op, folder, work / op.name);
        if (failure.empty()) {
            std::printf("recorded %s\n", (folder / (std::string(op.name) + ".trace")).c_str());
        } else {
            std::fprintf(stderr, "record_traces: %s: %s (the kept trace stays)\n", op.name,
                         failure.c_str());
            status = 1;
        }
    }
    fs::remove_all(work);
    return status;
}
