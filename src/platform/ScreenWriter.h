#pragma once
// Turns one 80x25 screen into another on a terminal: only the cells that
// changed, the cheapest cursor move between them, an attribute change only
// where the look changes, and a run of one glyph as the glyph and a repeat
// request where the terminal has one. curses does most of this itself but
// repeats only single-byte characters, and this screen is mostly shades
// and box drawing, three bytes each in UTF-8: a desktop repainted under a
// closed window cost its terminal kilobytes.

#include <functional>
#include <span>
#include <string>

#include "platform/Console.h"
#include "platform/Palette.h"

namespace etacs::platform {

struct ScreenCell {
    char32_t glyph = U' ';
    TerminalColour look{};
    friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// A cell no terminal shows: one of these in the screen given as shown
// makes that cell be written whatever it is to become.
inline constexpr ScreenCell kUnknownCell{U'\uFFFF', {}};

// The terminal's control strings, with their parameters filled in. An
// empty result means the terminal has no such string.
struct TerminalStrings {
    std::function<std::string(int row, int col)> move;  // to a cell (0-based); never empty
    std::function<std::string(int col)> column;         // to a column of this row
    std::function<std::string(int n)> right;            // n cells to the right
    std::function<std::string(int colour)> foreground;  // curses colour numbers
    std::function<std::string(int colour)> background;
    bool colours = true;  // foreground and background are used
    std::string normal;   // every attribute off
    std::string bold, blink, reverse, underline;
    // A glyph followed by CSI n b is shown n more times (the usual form of
    // terminfo's rep, which also repeats a character of several bytes).
    bool repeat = false;
    // Writing the last cell of the screen scrolls it on a terminal with
    // automatic margins, unless the wrap waits for the next character
    // (the newline glitch). Elsewhere the margins are turned off around
    // that cell, or its glyph is written one cell early and the glyph
    // before it inserted in front.
    bool auto_margins = true;
    bool newline_glitch = true;
    std::string margins_off, margins_on;
    std::string insert_blank;
};

class ScreenWriter {
public:
    explicit ScreenWriter(TerminalStrings strings) : s_(std::move(strings)) {}

    // Appends to out what turns shown into wanted on the terminal.
    // Pre: both hold kColumns * kRows cells.
    void Write(std::span<const ScreenCell> shown, std::span<const ScreenCell> wanted,
               std::string& out);
    // Appends the cheapest move of the cursor to a cell.
    void MoveTo(int row, int col, std::string& out);
    // Someone else wrote to the terminal: its cursor and attributes are no
    // longer known.
    void Forget();

private:
    void WriteSpan(std::span<const ScreenCell> wanted, int row, int from, int to, std::string& out);
    void WriteLastCell(std::span<const ScreenCell> wanted, std::string& out);
    void SetLook(const TerminalColour& look, std::string& out);
    void Put(const ScreenCell& cell, int count, std::string& out);

    TerminalStrings s_;
    int row_ = -1;  // the cursor; -1 when not known
    int col_ = -1;
    bool look_known_ = false;
    TerminalColour look_{};
};

}  // namespace etacs::platform
