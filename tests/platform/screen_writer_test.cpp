// The writer's bytes played on a terminal model (cursor moves, attributes,
// repeat, the line-drawing set, automatic margins): after each screen the
// model must show exactly that screen, with no cell written twice, and
// what did not change must cost nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "TerminalModel.h"
#include "platform/ScreenWriter.h"

namespace etacs::platform {
namespace {

using support::TerminalModel;

constexpr int kCells = kColumns * kRows;
using Screen = std::array<ScreenCell, kCells>;

// A control sequence with one number: Csi(31, 'G') is ESC [ 31 G.
std::string Csi(int n, char final) {
    return "\033[" + std::to_string(n) + final;
}

// xterm's strings; with every_move false only cursor addressing.
TerminalStrings Ansi(bool repeat = true, bool margin_strings = true, bool every_move = true) {
    TerminalStrings s;
    s.move = [](int row, int col) {
        // Rows and columns count from 0 in the program and from 1 on the terminal: row 20, column
        // 60 is sent as 21;61. The relative moves below take a distance and need no such step.
        return "\033[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
    };
    if (every_move) {
        s.column = [](int col) { return Csi(col + 1, 'G'); };
        s.row = [](int row) { return Csi(row + 1, 'd'); };
        s.right = [](int n) { return Csi(n, 'C'); };
        s.left = [](int n) { return Csi(n, 'D'); };
        s.up = [](int n) { return Csi(n, 'A'); };
        s.down = [](int n) { return Csi(n, 'B'); };
        s.right1 = "\033[C";
        s.left1 = "\b";
        s.up1 = "\033[A";
        s.down1 = "\n";
        s.home = "\033[H";
        s.carriage_return = "\r";
    }
    // Colours 0 to 7 are 30 to 37, and the bright ones go on at 90: colour 8 gives 82 + 8 = 90.
    // Backgrounds lie ten higher, 40 to 47 and 100 to 107.
    s.foreground = [](int c) { return Csi(c < 8 ? 30 + c : 82 + c, 'm'); };
    s.background = [](int c) { return Csi(c < 8 ? 40 + c : 92 + c, 'm'); };
    s.normal = "\033[m";
    s.bold = "\033[1m";
    s.blink = "\033[5m";
    s.reverse = "\033[7m";
    s.underline = "\033[4m";
    s.repeat = repeat;
    if (margin_strings) {
        s.margins_off = "\033[?7l";
        s.margins_on = "\033[?7h";
    }
    return s;
}

enum class LineDrawing { None, Shifted, Designated };

// The set as screen and tmux take it (shift out to a second set made the
// line-drawing one), or as xterm does (the first set made it).
TerminalStrings WithLineDrawing(TerminalStrings s, LineDrawing how) {
    if (how == LineDrawing::None) return s;
    // Each glyph with the letter that draws it while the set is on. Double lines are not among
    // them, so they have to be sent as UTF-8.
    s.line_drawing = {{U'┌', 'l'}, {U'┐', 'k'}, {U'└', 'm'}, {U'┘', 'j'}, {U'─', 'q'},
                      {U'│', 'x'}, {U'├', 't'}, {U'┤', 'u'}, {U'┬', 'w'}, {U'┴', 'v'},
                      {U'┼', 'n'}, {U'▒', 'a'}, {U'·', '~'}};
    if (how == LineDrawing::Shifted) {
        // The normal string also leaves the line-drawing set, here and in the other branch. A
        // writer that forgot this after turning an attribute off would draw letters where it meant
        // lines.
        s.normal = "\033[m\017";
        s.line_drawing_on = "\016";
        s.line_drawing_off = "\017";
        s.line_drawing_enable = "\033(B\033)0";
    } else {
        s.normal = "\033(B\033[m";
        s.line_drawing_on = "\033(0";
        s.line_drawing_off = "\033(B";
    }
    return s;
}

// ASSERT returns only from the function it stands in, so callers that must stop have to ask
// HasFatalFailure themselves.
void ExpectNoFaults(const TerminalModel& t) {
    ASSERT_TRUE(t.Faults().empty()) << t.Faults().front();
}

void ExpectShows(const TerminalModel& t, const Screen& wanted, bool colours = true) {
    ExpectNoFaults(t);
    for (int i = 0; i < kCells; ++i) {
        const ScreenCell& got = t.At(i / kColumns, i % kColumns);
        const ScreenCell& want = wanted[static_cast<std::size_t>(i)];
        TerminalColour look = want.look;
        look.hidden = false;
        // On a monochrome terminal the model's cells must hold -1 for both colours, whatever
        // colours the wanted screen names.
        if (!colours) look.fg = look.bg = -1;
        ASSERT_EQ(got.glyph, want.glyph) << "row " << i / kColumns << " column " << i % kColumns;
        ASSERT_EQ(got.look, look) << "row " << i / kColumns << " column " << i % kColumns;
    }
}

// Screens as the program makes them: a shaded desktop, framed windows of
// a few colours, text, and now and then a cell of its own.
Screen RandomScreen(std::mt19937& random, const Screen& before) {
    // The q is there on purpose of the line-drawing cases: it is also the letter for ─, so a set
    // left on by mistake turns it into a line.
    static constexpr char32_t kGlyphs[] = {U'▓', U'═', U'║', U' ', U'A', U'7', U'╔',
                                           U'·', U'─', U'│', U'┌', U'┘', U'▒', U'q'};
    static const TerminalColour kLooks[] = {
        {7, 1}, {15, 4}, {11, 6, true}, {0, 7, false, true}, {14, 4, false, false, true, true}};
    // Starting from the screen before leaves cells that no window or single cell touches
    // unchanged, and these are the ones the writer must skip.
    Screen s = before;
    const int windows = static_cast<int>(random() % 4);
    for (int w = 0; w < windows; ++w) {
        const int top = static_cast<int>(random() % kRows),
                  left = static_cast<int>(random() % kColumns);
        // At least one row, and never past the last: a window that starts on the bottom row gets
        // height 1. The width follows the same rule.
        const int height = 1 + static_cast<int>(random() % (kRows - top));
        const int width = 1 + static_cast<int>(random() % (kColumns - left));
        const char32_t glyph = kGlyphs[random() % std::size(kGlyphs)];
        const TerminalColour look = kLooks[random() % std::size(kLooks)];
        for (int r = top; r < top + height; ++r)
            for (int c = left; c < left + width; ++c)
                s[static_cast<std::size_t>(r * kColumns + c)] = {glyph, look};
    }
    // Up to 39 single cells, which may fall on windows or on each other; the last one put down
    // counts.
    for (int k = static_cast<int>(random() % 40); k > 0; --k)
        s[random() % kCells] = {kGlyphs[random() % std::size(kGlyphs)],
                                kLooks[random() % std::size(kLooks)]};
    return s;
}

TEST(ScreenWriter, AnySequenceOfScreensEndsShowingEach) {
    struct Case {
        const char* name;
        bool repeat = true, newline_glitch = true, colours = true, every_move = true;
        LineDrawing line_drawing = LineDrawing::None;
        int rows = kRows, cols = kColumns;  // the terminal's
    };
    for (const Case c : {
             Case{.name = "repeat"},
             Case{.name = "no repeat", .repeat = false},
             Case{.name = "monochrome", .colours = false},
             Case{.name = "wrap at once", .newline_glitch = false},
             Case{.name = "cursor addressing only", .every_move = false},
             Case{.name = "line drawing shifted in",
             .repeat = false,
             .line_drawing = LineDrawing::Shifted},
             Case{.name = "line drawing designated",
             .repeat = false,
             .line_drawing = LineDrawing::Designated},
             Case{.name = "line drawing, wrap at once",
             .repeat = false,
             .newline_glitch = false,
             .line_drawing = LineDrawing::Shifted},
             Case{.name = "a larger terminal", .rows = 30, .cols = 100},
             Case{.name = "a larger terminal, wrap at once",
             .newline_glitch = false,
             .rows = 30,
             .cols = 100},
         }) {
        SCOPED_TRACE(c.name);
        TerminalStrings strings =
            WithLineDrawing(Ansi(c.repeat, true, c.every_move), c.line_drawing);
        // The writer's strings and the model are given the same wrapping behaviour; if they
        // differed, the cursor would not be where the writer thinks after a full row.
        strings.colours = c.colours;
        strings.newline_glitch = c.newline_glitch;
        ScreenWriter writer(strings);
        // On a terminal wider than the screen, writing column 79 does not end the terminal's row,
        // so no wrap may be counted on there.
        writer.SetTerminalSize(c.rows, c.cols);
        TerminalModel terminal(
            {.rows = c.rows, .cols = c.cols, .newline_glitch = c.newline_glitch});
        // A fixed seed, so a failing frame comes back the same at the next run.
        std::mt19937 random(7);
        Screen shown;
        // Nothing is known of the terminal at first, so the first frame has to write the screen in
        // full.
        shown.fill(kUnknownCell);
        Screen wanted{};
        for (int frame = 0; frame < 300; ++frame) {
            // Frames 49, 99 and so on up to 299. The shown screen is kept, so after Forget the
            // writer has to set its cursor and attributes anew but still leaves unchanged cells
            // alone.
            if (frame % 50 == 49) {
                // The shift is left as it was only where the writer's
                // own switch is one.
                terminal.Disturb(c.line_drawing == LineDrawing::Shifted);
                writer.Forget();
            }
            wanted = RandomScreen(random, wanted);
            std::string out;
            writer.Write(shown, wanted, out);
            // Before the bytes are played, so that the counts checked below are this frame's
            // alone.
            terminal.StartStretch();
            terminal.Play(out);
            ExpectShows(terminal, wanted, c.colours);
            // A failed ASSERT in ExpectShows ends only that function; without this line hundreds
            // of later frames would fail after it.
            if (HasFatalFailure()) return;
            EXPECT_EQ(terminal.counts().rewritten, 0) << "frame " << frame;
            // The model's floor is what the benchmark holds the program's
            // bytes to: no writer goes below it, where nothing repeats.
            if (!c.repeat) {
                EXPECT_GE(out.size(), terminal.counts().Floor()) << "frame " << frame;
            }
            // The caller tells the writer what the terminal shows, so this has to follow every
            // Write or the next one would compare with an old screen.
            shown = wanted;
        }
    }
}

TEST(ScreenWriter, CostsBytesOnlyForWhatChanged) {
    ScreenWriter writer(Ansi());
    Screen desktop;
    desktop.fill({U'▓', {7, 1}});
    std::string out;
    writer.Write(desktop, desktop, out);
    EXPECT_EQ(out, "");

    // A row of shade restored: one glyph and a repeat, not 78 glyphs of
    // three bytes each.
    Screen window = desktop;
    // Columns 1 to 78, which makes 78 cells to restore.
    for (int c = 1; c < 79; ++c)
        window[static_cast<std::size_t>(5 * kColumns + c)] = {U' ', {15, 4}};
    writer.Write(window, desktop, out);
    EXPECT_LT(out.size(), 30u) << out;
    out.clear();

    // Without a repeat request the glyphs are written out.
    ScreenWriter plain(Ansi(false));
    plain.Write(window, desktop, out);
    // The shade glyph takes three bytes in UTF-8, so 78 of them are 234 bytes before any move or
    // colour.
    EXPECT_GT(out.size(), 78u * 3);
}

// Colours as one SGR, also after an attribute turned off, whatever the
// normal string ends in.
TEST(ScreenWriter, SetsTheColoursInOneSgr) {
    // The strings give foreground and background one sequence each; the writer has to join them,
    // so colours 4 on 2 become 34;42 in a single SGR. Bold has no string to turn it off alone: the
    // normal string clears the colours as well, and both must be sent again.
    struct Case {
        const char* name;
        LineDrawing line_drawing;
        TerminalColour from;
        const char* sgr;
    };
    for (const Case c : {
             Case{"a colour changed", LineDrawing::None, {7, 1}, "\033[34;42m"},
             Case{"bold off", LineDrawing::None, {7, 1, true}, "\033[m\033[34;42m"},
             Case{"bold off, the set shifted out",
                  LineDrawing::Shifted,
                  {7, 1, true},
                  "\033[m\017\033[34;42m"},
             Case{"bold off, the set designated",
                  LineDrawing::Designated,
                  {7, 1, true},
                  "\033(B\033[m\033[34;42m"},
         }) {
        SCOPED_TRACE(c.name);
        ScreenWriter writer(WithLineDrawing(Ansi(false), c.line_drawing));
        Screen shown;
        shown.fill({U' ', c.from});
        std::string out;
        // Nothing differs here, so whatever a writer sends at its first use goes into out and not
        // into the bytes measured later.
        writer.Write(shown, shown, out);
        Screen wanted = shown;
        // Writing cell 0 leaves the cursor on cell 1 and the old look in force, so the next change
        // needs the new look and its glyph but no move.
        wanted[0] = {U'A', c.from};
        writer.Write(shown, wanted, out);
        shown = wanted;
        wanted[1] = {U'B', {4, 2}};
        std::string changed;
        writer.Write(shown, wanted, changed);
        EXPECT_EQ(changed, c.sgr + std::string("B"));
    }
}

// From just after a glyph at row 5, column 10, to another cell: the move
// each takes, the cheapest the terminal has.
TEST(ScreenWriter, MovesTheCheapestWay) {
    struct Case {
        const char* name;
        int row, col;
        const char* move;
    };
    for (const Case c : {
             Case{"the next row, the same column", 6, 11, "\n"},
             Case{"two cells back", 5, 9, "\b\b"},
             Case{"the start of the next row", 6, 0, "\n\r"},
             Case{"a row up", 4, 11, "\033[A"},
             Case{"further along the row", 5, 30, "\033[31G"},
             Case{"the next row, further back", 6, 2, "\n\033[3G"},
             Case{"the top left cell", 0, 0, "\033[H"},
             Case{"far away", 20, 60, "\033[21;61H"},
         }) {
        SCOPED_TRACE(c.name);
        ScreenWriter writer(Ansi(false));
        Screen shown;
        shown.fill({U' ', {7, 1}});
        Screen wanted = shown;
        // After this glyph the cursor stands at row 5, column 11, and the moves are reckoned from
        // there: two backspaces reach column 9 in two bytes, where naming the column would take
        // five. For row 20, column 60 one address of eight bytes beats a row and a column sequence
        // of five each.
        wanted[5 * kColumns + 10] = {U'A', {7, 1}};
        std::string out;
        writer.Write(shown, wanted, out);
        shown = wanted;
        // The second glyph has the look already in force, so its bytes are the move and the letter
        // alone.
        wanted[static_cast<std::size_t>(c.row * kColumns + c.col)] = {U'B', {7, 1}};
        std::string moved;
        writer.Write(shown, wanted, moved);
        EXPECT_EQ(moved, c.move + std::string("B"));
    }
}

// A row written to its end goes on at the next row's start with no move,
// whether the wrap waits for the next glyph or comes at once.
TEST(ScreenWriter, GoesOnThroughTheEndOfARow) {
    for (const bool newline_glitch : {true, false}) {
        SCOPED_TRACE(newline_glitch ? "the wrap waits" : "the wrap comes at once");
        TerminalStrings strings = Ansi(false);
        strings.newline_glitch = newline_glitch;
        ScreenWriter writer(strings);
        TerminalModel terminal({.newline_glitch = newline_glitch, .initial = {U' ', {7, 1}}});
        Screen shown;
        shown.fill({U' ', {7, 1}});
        std::string out;
        writer.Write(shown, shown, out);
        Screen wanted = shown;
        // Ten cells at the end of row 7 and five at the start of row 8.
        for (int c = 70; c < kColumns + 5; ++c)
            wanted[static_cast<std::size_t>(7 * kColumns + c)] = {U'x', {7, 1}};
        writer.Write(shown, wanted, out);
        // All fifteen letters in one run mean that nothing, not even a carriage return, was sent
        // between the rows.
        EXPECT_NE(out.find(std::string(15, 'x')), std::string::npos) << out;
        terminal.Play(out);
        ExpectShows(terminal, wanted);
    }
}

TEST(ScreenWriter, DrawsLinesInTheTerminalsOwnSetWhereThatCostsLess) {
    for (const LineDrawing how : {LineDrawing::Shifted, LineDrawing::Designated}) {
        SCOPED_TRACE(how == LineDrawing::Shifted ? "shifted in" : "designated");
        ScreenWriter writer(WithLineDrawing(Ansi(false), how));
        TerminalModel terminal({.initial = {U' ', {7, 1}}});
        Screen shown;
        shown.fill({U' ', {7, 1}});
        std::string out;
        writer.Write(shown, shown, out);
        // A single-line box's top, a double-line row, a lone line glyph.
        Screen wanted = shown;
        const auto put = [&wanted](int row, int col, char32_t glyph) {
            wanted[static_cast<std::size_t>(row * kColumns + col)] = {glyph, {7, 1}};
        };
        put(2, 0, U'┌');
        for (int col = 1; col < 79; ++col) put(2, col, U'─');
        put(2, 79, U'┐');
        for (int col = 0; col < kColumns; ++col) put(4, col, U'═');
        put(6, 10, U'a');
        put(6, 11, U'│');
        put(6, 12, U'b');
        std::string box, doubled, lone;
        Screen step = shown;
        // One row is changed at a time, so that the bytes each kind of line costs can be measured
        // apart.
        for (int row : {2, 4, 6}) {
            std::copy_n(wanted.begin() + row * kColumns, kColumns, step.begin() + row * kColumns);
            std::string& part = row == 2 ? box : row == 4 ? doubled : lone;
            writer.Write(shown, step, part);
            shown = step;
            terminal.Play(part);
        }
        ExpectShows(terminal, wanted);
        // Eighty one-byte letters, with up to 30 bytes for the move and for switching the set on
        // and off. As UTF-8 the same row would take 240.
        EXPECT_LT(box.size(), 80u + 30u) << "a byte for each line glyph";
        EXPECT_GE(doubled.size(), 80u * 3) << "no double lines in the set";
        // A lone │ is three bytes in UTF-8. Shifting out, the letter and shifting in are also
        // three, and the designated set needs seven, so even the tie stays with UTF-8.
        EXPECT_NE(lone.find("a│b"), std::string::npos) << "switching costs at least as much";
    }
}

// Where the wrap comes at once, a glyph in the bottom right cell moves the cursor past the end and
// scrolls everything up a row. The cases go through the ways round that, and the last has none:
// there the cell is given up, since one wrong cell is better than a shifted screen.
TEST(ScreenWriter, TheLastCellNeverScrollsTheScreen) {
    struct Case {
        const char* name;
        bool newline_glitch, margin_strings, insert;
        char32_t last;  // what the last cell shows
    };
    for (const Case c : {Case{"the wrap waits", true, false, false, U'▓'},
                         Case{"margins turned off", false, true, false, U'▓'},
                         Case{"the cell before inserted", false, false, true, U'▓'},
                         Case{"neither: left as it was", false, false, false, U'?'}}) {
        SCOPED_TRACE(c.name);
        TerminalStrings strings = Ansi(true, c.margin_strings);
        strings.newline_glitch = c.newline_glitch;
        if (c.insert) strings.insert_blank = "\033[@";
        ScreenWriter writer(strings);
        TerminalModel terminal({.newline_glitch = c.newline_glitch});
        Screen shown;
        shown.fill(kUnknownCell);
        Screen wanted;
        wanted.fill({U'▓', {7, 1}});
        // The cell before the last differs from its neighbours in glyph and look, so an insert
        // that pushed the wrong cell or failed to restore this one would be seen.
        wanted[kCells - 2] = {U'═', {15, 4}};
        std::string out;
        writer.Write(shown, wanted, out);
        terminal.Play(out);
        EXPECT_FALSE(terminal.Scrolled());
        ExpectNoFaults(terminal);
        EXPECT_EQ(terminal.At(kRows - 1, kColumns - 1).glyph, c.last);
        EXPECT_EQ(terminal.At(kRows - 1, kColumns - 2), wanted[kCells - 2]);
        EXPECT_EQ(terminal.At(kRows - 1, kColumns - 3).glyph, U'▓');
        // Only the insert writes a cell twice: the one it pushes along.
        EXPECT_EQ(terminal.counts().rewritten, c.insert ? 1 : 0);
    }
}

}  // namespace
}  // namespace etacs::platform
