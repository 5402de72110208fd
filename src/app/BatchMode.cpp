#include "app/BatchMode.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "app/BatchResult.h"
#include "app/Program.h"
#include "app/ServiceApp.h"
#include "defs/DataFields.h"
#include "platform/Cp437.h"
#include "sim/SimLine.h"

namespace etacs::app {

namespace {

// The area being moved and how far: a bar redrawn in place on a terminal,
// one line an area anywhere else (a log, a pipe).
class ProgressLines {
public:
    ProgressLines(const char* verb, bool terminal) : verb_(verb), terminal_(terminal) {}
    ~ProgressLines() { Finish(); }
    ProgressLines(const ProgressLines&) = delete;
    ProgressLines& operator=(const ProgressLines&) = delete;

    // The bar's line ended, before anything else is printed.
    void Finish() {
        if (open_line_) std::fputc('\n', stderr);
        open_line_ = false;
    }

    void Show(const std::string& shown, std::size_t done, std::size_t total) {
        // "Country Data " as its box shows it.
        const std::string area = defs::TrimBlanks(shown);
        if (area != area_) {
            Finish();
            area_ = area;
            shown_ = -1;
            if (!terminal_) std::fprintf(stderr, "etacs-service: %s %s\n", verb_, area.c_str());
        }
        if (!terminal_) return;
        constexpr int kWidth = 30;
        const int filled = total == 0 ? static_cast<int>(done % (kWidth + 1))
                                      : static_cast<int>(std::min(done, total) * kWidth / total);
        if (filled == shown_) return;
        shown_ = filled;
        std::fprintf(stderr, "\r%s %-16s [%s%s]", verb_, area.c_str(),
                     std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str());
        open_line_ = true;
    }

private:
    const char* verb_;
    bool terminal_;
    std::string area_;
    int shown_ = -1;
    bool open_line_ = false;
};

const char* VerbOf(BatchOperation op) {
    switch (op) {
    case BatchOperation::Program:
    case BatchOperation::WriteShortNumbers:
    case BatchOperation::ClearShortNumbers:
        return "writing";
    case BatchOperation::Compare:
        return "comparing";
    default:
        return "reading";
    }
}

// COM1 unless a switch names a port.
int ChosenCom(const platform::CommandLine& args) {
    const int com = SwitchedPort(args);
    return com == 0 ? 1 : com;
}

void PrintResults(const ServiceOptions& options, const BatchFacts& facts, const BatchRun& run,
                  const std::vector<std::string>& errors) {
    for (const std::string& error : errors)
        std::fprintf(stderr, "etacs-service: %s\n", platform::Cp437TextToUtf8(error).c_str());
    if (!facts.Failure.empty()) std::fprintf(stderr, "etacs-service: %s\n", facts.Failure.c_str());
    // The first rows, as the window shows them first; a whole telephone of
    // differences is for --json.
    constexpr std::size_t kRowsShown = 20;
    const std::size_t rows = run.Differences.size();
    for (std::size_t i = 0; i < std::min(rows, kRowsShown); ++i) {
        const ui::DifferenceRow& row = run.Differences[i];
        std::fprintf(stderr,
                     "etacs-service: differs: %s: %s: %s in the file, %s in the telephone\n",
                     platform::Cp437TextToUtf8(row.Page).c_str(),
                     platform::Cp437TextToUtf8(row.Field).c_str(),
                     platform::Cp437TextToUtf8(row.OnScreen).c_str(),
                     platform::Cp437TextToUtf8(row.InTelephone).c_str());
    }
    if (rows > kRowsShown)
        std::fprintf(stderr, "etacs-service: and %zu more differences (--json lists them all)\n",
                     rows - kRowsShown);
    if (options.json) {
        std::fputs(BatchJson(facts, run).c_str(), stdout);
    } else if (facts.Operation == BatchOperation::Esn && facts.Status == batch_status::kDone) {
        std::printf("Dec. : %s\nHex. : %s\n", run.EsnDecimal.c_str(), run.EsnHex.c_str());
    }
    std::fflush(stdout);
}

}  // namespace

std::unique_ptr<platform::SerialCards> MakeSerialCards(platform::Pc& pc, const LineChoice& lines,
                                                       platform::TraceWriter* trace) {
    auto cards = std::make_unique<platform::SerialCards>(
        pc, sim::MakeSimLine,
        [&lines](const char* name) -> const char* {
            const auto& line = lines[std::string_view(name) == "ETACS_COM2"];
            return line ? line->c_str() : nullptr;
        },
        platform::UartModel::U16550A, trace);
    platform::SerialCards* given = cards.get();
    pc.Exits().Register("serial lines", [given] { given->ReleaseLines(); });
    return cards;
}

int RunBatchMode(const ServiceOptions& options, const LineChoice& lines,
                 platform::TraceWriter* trace, platform::Clock& clock) {
    // No terminal is ever touched: the screen is drawn nowhere, and no key
    // is read, so standard input may be anything or closed.
    platform::HeadlessPresenter nowhere(/*has_colour=*/true, /*has_mouse=*/false);
    platform::Pc pc(nowhere, clock, platform::CommandLine(options.dos_params),
                    /*watch_signals=*/true);
    const std::unique_ptr<platform::SerialCards> cards = MakeSerialCards(pc, lines, trace);
    BatchFacts facts;
    facts.Operation = options.batch;
    facts.Com = ChosenCom(pc.Args());
    facts.File = options.batch_file;
    BatchRun run;
    run.File = options.batch_file;
    ProgressLines progress(VerbOf(options.batch), isatty(STDERR_FILENO) != 0);
    run.Progress = [&progress](const std::string& area, std::size_t done, std::size_t total) {
        progress.Show(area, done, total);
    };
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> errors;
    {
        Program program(pc);
        if (!program.RunBatch(options.batch, facts.Com, run))
            facts.Failure = "cannot load " + program.Failure();
        errors = program.ErrorsShown();
        facts.Device = cards->Report(facts.Com).Device;
        pc.Shutdown();
    }
    run.Progress = nullptr;
    progress.Finish();
    facts.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    facts.Status = facts.Failure.empty() ? BatchStatus(options.batch, run) : batch_status::kFile;
    PrintResults(options, facts, run, errors);
    if (trace && !trace->Failure().empty())
        std::fprintf(stderr, "etacs-service: %s\n", trace->Failure().c_str());
    return facts.Status;
}

}  // namespace etacs::app
