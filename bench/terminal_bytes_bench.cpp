// What the whole program costs its terminal, on a pty of its own at 80x25:
// the time from the fork to the first complete screen, the bytes written
// for one character typed into a field, and the bytes for a dialog opened
// and closed again. A slow serial console or an ssh session over a poor
// line pays for every byte; the budgets are under 50 ms, 64 bytes and 2 KB.
//
// Usage: terminal_bytes_bench [BINARY]   (exits 0 whatever the figures)

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "PtyProgram.h"

namespace {

using etacs::bench::kLimit;
using etacs::bench::kQuiet;
using etacs::bench::PtyProgram;
using etacs::bench::Verdict;

constexpr const char* kName = "terminal_bytes_bench";
constexpr double kStartBudgetMs = 50;
constexpr double kTypingBudgetBytes = 64;
constexpr double kDialogBudgetBytes = 2048;
constexpr int kStarts = 5;
// xterm's F1.
constexpr const char* kF1 = "\x1bOP";

double Ms(etacs::bench::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The time to the first complete screen over several starts, the median
// and the worst, and the bytes of that screen.
void MeasureStart(const std::string& binary) {
    std::vector<double> times;
    std::size_t bytes = 0;
    for (int i = 0; i < kStarts; ++i) {
        PtyProgram program(binary, {"/c1"});
        if (!etacs::bench::WaitForFirstPage(program)) {
            std::printf("%s: the editor's first page did not appear\n", kName);
            return;
        }
        times.push_back(Ms(program.LastByteAt() - program.Started()));
        bytes = program.Output().size();
        program.Stop();
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf(
        "%s: start to first complete screen: %.1f ms (median of %d, worst %.1f ms), "
        "budget %.0f ms: %s\n",
        kName, median, kStarts, times.back(), kStartBudgetMs, Verdict(median, kStartBudgetMs));
    std::printf("%s: first complete screen: %zu bytes\n", kName, bytes);
}

// Types into the first field the first of a few characters it accepts (a
// field takes only its own kind of character; a refused one beeps).
void MeasureTyping(PtyProgram& program) {
    std::string refused;
    for (const char key : {'5', 'A', 'Y'}) {
        const std::size_t from = program.Output().size();
        program.Type(std::string(1, key));
        const std::size_t bytes = program.ReadUntilQuiet(kQuiet, kLimit);
        const std::string printed =
            etacs::bench::PrintedText(std::string_view(program.Output()).substr(from));
        if (printed.find(key) == std::string::npos) {
            refused += std::string(refused.empty() ? " (refused first: " : ", ") + "'" + key +
                       "' " + std::to_string(bytes) + " bytes";
            continue;
        }
        if (!refused.empty()) refused += ")";
        std::printf("%s: typing '%c' into the first field: %zu bytes, budget %.0f: %s%s\n", kName,
                    key, bytes, kTypingBudgetBytes, Verdict(bytes, kTypingBudgetBytes),
                    refused.c_str());
        return;
    }
    std::printf("%s: the first field took none of 5, A, Y%s)\n", kName, refused.c_str());
}

// Opens the about box from the editor with F1 and closes it with a key.
void MeasureDialog(PtyProgram& program, const char* how) {
    const std::size_t from = program.Output().size();
    program.Type(kF1);
    if (!program.ReadUntilContains("Press any key", from, kLimit)) {
        std::printf("%s: the about box did not open%s\n", kName, how);
        return;
    }
    program.ReadUntilQuiet(kQuiet, kLimit);
    const std::size_t opened = program.Output().size() - from;
    program.Type(" ");
    const std::size_t closed = program.ReadUntilQuiet(kQuiet, kLimit);
    std::printf("%s: opening a dialog (F1, the about box)%s: %zu bytes, budget %.0f: %s\n", kName,
                how, opened, kDialogBudgetBytes, Verdict(opened, kDialogBudgetBytes));
    std::printf(
        "%s: closing it again (a key; the editor comes back)%s: %zu bytes, budget %.0f: %s\n",
        kName, how, closed, kDialogBudgetBytes, Verdict(closed, kDialogBudgetBytes));
}

// From the editor F1 first takes the editor's page off the screen; opened
// from the menu bar, only the menu's box goes and the dialog comes.
void MeasureDialogFromMenu(PtyProgram& program, const char* how) {
    program.Type("\x1b");  // the editor's menu
    program.ReadUntilQuiet(kQuiet, kLimit);
    program.Type("\x1bi");  // Alt+I: the Info menu's box
    program.ReadUntilQuiet(kQuiet, kLimit);
    const std::size_t from = program.Output().size();
    program.Type("\r");
    if (!program.ReadUntilContains("Press any key", from, kLimit)) {
        std::printf("%s: the about box did not open from the menu\n", kName);
        return;
    }
    program.ReadUntilQuiet(kQuiet, kLimit);
    const std::size_t opened = program.Output().size() - from;
    program.Type(" ");
    const std::size_t closed = program.ReadUntilQuiet(kQuiet, kLimit);
    std::printf(
        "%s: opening a dialog from the menu bar (the about box)%s: %zu bytes, budget %.0f: %s\n",
        kName, how, opened, kDialogBudgetBytes, Verdict(opened, kDialogBudgetBytes));
    std::printf(
        "%s: closing it again (a key; the editor comes back)%s: %zu bytes, budget %.0f: %s\n",
        kName, how, closed, kDialogBudgetBytes, Verdict(closed, kDialogBudgetBytes));
}

void Run(const std::string& binary) {
    MeasureStart(binary);
    {
        PtyProgram program(binary, {"/c1"});
        if (!etacs::bench::WaitForFirstPage(program)) return;
        MeasureTyping(program);
        MeasureDialog(program, "");
        MeasureDialogFromMenu(program, "");
        program.Stop();
    }
    // The same dialog without the growing frame, to show what the growth
    // costs.
    PtyProgram program(binary, {"/c1", "/E"});
    if (!etacs::bench::WaitForFirstPage(program)) return;
    MeasureDialog(program, " under /E");
    MeasureDialogFromMenu(program, " under /E");
    program.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Run(etacs::bench::ProgramPath(argc, argv));
    } catch (const std::exception& e) {
        std::printf("%s: %s\n", kName, e.what());
    }
    return 0;
}
