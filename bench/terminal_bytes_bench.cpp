// What the whole program costs its terminal, on a pty of its own at 80x25:
// the time from the fork to the first complete screen, the bytes of that
// screen, the bytes written for one character typed into a field, and the
// bytes for a dialog opened and closed again. A slow serial console or an
// ssh session over a poor line pays for every byte. Each figure is
// measured under xterm and under tmux (TERM=screen-256color), where there
// is no repeat and each glyph costs its own bytes; there each figure comes
// with its floor, worked out in the same run by playing the bytes on a
// terminal model: every cell that changed in its cheapest form (a line
// glyph of the terminal's own set one byte, a shade three), the cheapest
// move to each change that does not follow the one before and the
// shortest SGR wherever the colours change. Every step of a growing frame
// is shown, so its cells count at each step. No writer goes below it.
//
// Usage: terminal_bytes_bench [BINARY]   (exits 0 whatever the figures)

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "PtyProgram.h"
#include "TerminalModel.h"

namespace {

using etacs::bench::kLimit;
using etacs::bench::kQuiet;
using etacs::bench::PtyProgram;
using etacs::bench::TerminalKind;
using etacs::bench::Verdict;

constexpr const char* kName = "terminal_bytes_bench";
constexpr int kStarts = 5;

// The budgets of one terminal; a budget of 0 is none.
struct Budgets {
    double start_ms = 50;
    double first_screen_bytes = 0;
    double typing_bytes = 64;
    double open_bytes = 2048;
    double close_bytes = 2900;
};

struct Terminal {
    const char* name;
    TerminalKind kind;
    Budgets budgets;
    bool floors;  // worth showing only where nothing repeats
};

const Terminal* current = nullptr;

// The least bytes that leave the screen as a stretch of output leaves it,
// and how that is made up.
struct FloorOf {
    std::size_t bytes = 0;  // 0: not worked out
    std::string text;
};

// The floor of the bytes from `from` on, as `output` as a whole leaves
// the screen, with what the model met that it does not know.
FloorOf Floor(const std::string& output, std::size_t from) {
    if (!current->floors) return {};
    etacs::support::TerminalModel model({.initial = {U' ', {-1, -1}}});
    model.Play(std::string_view(output).substr(0, from));
    model.StartStretch();
    model.Play(std::string_view(output).substr(from));
    const auto& counts = model.counts();
    std::string text =
        "; floor " + std::to_string(counts.Floor()) + " (" + std::to_string(counts.changed) +
        " cells changed, " + std::to_string(counts.moves) + " jumps costing " +
        std::to_string(counts.move_bytes) + ", " + std::to_string(counts.look_changes) +
        " colour changes, " + std::to_string(counts.rewritten) + " written over again later)";
    if (!model.Faults().empty())
        text += " [the model did not know " + std::to_string(model.Faults().size()) +
                " strings, first: " + model.Faults().front() + "]";
    return {counts.Floor(), text};
}

// Where a budget is below the floor of the screens as they must look (a
// growing window shows each of its steps), no writer can keep it: the
// figure is held to the floor and this margin instead.
constexpr double kOverFloorMargin = 1.05;

// A figure beside its budget and, where shown, its floor.
void Report(const std::string& what, std::size_t bytes, double budget, const FloorOf& floor) {
    if (budget <= 0) {
        std::printf("%s [%s]: %s: %zu bytes%s\n", kName, current->name, what.c_str(), bytes,
                    floor.text.c_str());
    } else if (static_cast<double>(floor.bytes) > budget) {
        const double held = static_cast<double>(floor.bytes) * kOverFloorMargin;
        std::printf(
            "%s [%s]: %s: %zu bytes, budget %.0f is below the floor, held to the floor "
            "+ %.0f %% = %.0f: %s%s\n",
            kName, current->name, what.c_str(), bytes, budget, (kOverFloorMargin - 1) * 100, held,
            Verdict(bytes, held), floor.text.c_str());
    } else {
        std::printf("%s [%s]: %s: %zu bytes, budget %.0f: %s%s\n", kName, current->name,
                    what.c_str(), bytes, budget, Verdict(bytes, budget), floor.text.c_str());
    }
}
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
    FloorOf floor;
    for (int i = 0; i < kStarts; ++i) {
        PtyProgram program(binary, {"/c1"}, current->kind);
        if (!etacs::bench::WaitForFirstPage(program)) {
            std::printf("%s [%s]: the editor's first page did not appear\n", kName, current->name);
            return;
        }
        times.push_back(Ms(program.LastByteAt() - program.Started()));
        bytes = program.Output().size();
        if (i == 0) floor = Floor(program.Output(), 0);
        program.Stop();
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double budget = current->budgets.start_ms;
    std::printf(
        "%s [%s]: start to first complete screen: %.1f ms (median of %d, worst %.1f ms), "
        "budget %.0f ms: %s\n",
        kName, current->name, median, kStarts, times.back(), budget, Verdict(median, budget));
    Report("first complete screen", bytes, current->budgets.first_screen_bytes, floor);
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
        Report(std::string("typing '") + key + "' into the first field" + refused, bytes,
               current->budgets.typing_bytes, Floor(program.Output(), from));
        return;
    }
    std::printf("%s [%s]: the first field took none of 5, A, Y%s)\n", kName, current->name,
                refused.c_str());
}

// The about box opened by `open` once `prepare` has been typed (each
// part shown in full before the next), then closed with a key.
void MeasureAboutBox(PtyProgram& program, const std::vector<const char*>& prepare, const char* open,
                     const std::string& how) {
    for (const char* keys : prepare) {
        program.Type(keys);
        program.ReadUntilQuiet(kQuiet, kLimit);
    }
    const std::size_t from = program.Output().size();
    program.Type(open);
    if (!program.ReadUntilContains("Press any key", from, kLimit)) {
        std::printf("%s [%s]: the about box did not open%s\n", kName, current->name, how.c_str());
        return;
    }
    program.ReadUntilQuiet(kQuiet, kLimit);
    const std::size_t opened = program.Output().size() - from;
    const FloorOf opened_floor = Floor(program.Output(), from);
    const std::size_t closing_from = program.Output().size();
    program.Type(" ");
    const std::size_t closed = program.ReadUntilQuiet(kQuiet, kLimit);
    Report("opening a dialog" + how, opened, current->budgets.open_bytes, opened_floor);
    Report("closing it again (a key; the editor comes back)" + how, closed,
           current->budgets.close_bytes, Floor(program.Output(), closing_from));
}

// From the editor F1 first takes the editor's page off the screen; opened
// from the menu bar, only the menu's box goes and the dialog comes.
void MeasureDialogs(PtyProgram& program, const std::string& how) {
    MeasureAboutBox(program, {}, kF1, " (F1, the about box)" + how);
    // Esc: the editor's menu; Alt+I: the Info menu's box.
    MeasureAboutBox(program, {"\x1b", "\x1bi"}, "\r", " from the menu bar (the about box)" + how);
}

void Run(const std::string& binary) {
    MeasureStart(binary);
    {
        PtyProgram program(binary, {"/c1"}, current->kind);
        if (!etacs::bench::WaitForFirstPage(program)) return;
        MeasureTyping(program);
        MeasureDialogs(program, "");
        program.Stop();
    }
    // The same screens without the growing frame, to show what the growth
    // costs.
    PtyProgram program(binary, {"/c1", "/E"}, current->kind);
    if (!etacs::bench::WaitForFirstPage(program)) return;
    Report("first complete screen under /E", program.Output().size(),
           current->budgets.first_screen_bytes, Floor(program.Output(), 0));
    MeasureDialogs(program, " under /E");
    program.Stop();
}

// Under tmux the desktop's shade costs three bytes a cell whatever the
// writer does, so its budgets are that floor and a margin.
const Terminal kTerminals[] = {
    {"xterm-256color", {}, {}, false},
    {"screen-256color in tmux",
     {.term = "screen-256color", .in_tmux = true},
     {.first_screen_bytes = 9000, .open_bytes = 3000, .close_bytes = 4500},
     true},
};

}  // namespace

int main(int argc, char** argv) {
    for (const Terminal& terminal : kTerminals) {
        current = &terminal;
        try {
            Run(etacs::bench::ProgramPath(argc, argv));
        } catch (const std::exception& e) {
            std::printf("%s [%s]: %s\n", kName, terminal.name, e.what());
        }
    }
    return 0;
}
