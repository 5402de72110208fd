#pragma once
// Turns one 80x25 screen into another on a terminal: only the cells that
// changed, each written once, the cheapest cursor move between them, an
// attribute change only where the look changes, a run of one glyph as the
// glyph and a repeat request where the terminal has one, and line drawing
// as the terminal's own one-byte glyphs where they look the same. curses
// does most of this itself but repeats only single-byte characters, and
// this screen is mostly shades and box drawing, three bytes each in UTF-8:
// a desktop repainted under a closed window cost its terminal kilobytes.

#include <functional>
#include <span>
#include <string>
#include <vector>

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

// A glyph of the terminal's line-drawing set and the byte that shows it
// there.
struct LineDrawingGlyph {
    char32_t glyph;
    char byte;
};

// The terminal's control strings, with their parameters filled in. An
// empty result means the terminal has no such string.
struct TerminalStrings {
    using Param = std::function<std::string(int)>;
    std::function<std::string(int row, int col)> move;  // to a cell (0-based); never empty
    Param column;                                       // to a column of this row
    Param row;                                          // to a row, in this column
    Param right, left, up, down;                        // n cells that way
    std::string right1, left1, up1, down1;              // one cell that way
    std::string home;                                   // to the top left cell
    std::string carriage_return;                        // to column 0 of this row
    Param foreground;                                   // curses colour numbers
    Param background;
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
    // Between line_drawing_on and line_drawing_off each of these glyphs is
    // its one byte; line_drawing_enable makes the set ready. Empty where
    // the set is not to be used.
    std::vector<LineDrawingGlyph> line_drawing;
    std::string line_drawing_on, line_drawing_off, line_drawing_enable;
};

class ScreenWriter {
public:
    explicit ScreenWriter(TerminalStrings strings);

    // Appends to out what turns shown into wanted on the terminal.
    // Pre: both hold kColumns * kRows cells.
    void Write(std::span<const ScreenCell> shown, std::span<const ScreenCell> wanted,
               std::string& out);
    // Appends the cheapest move of the cursor to a cell.
    void MoveTo(int row, int col, std::string& out);
    // Someone else wrote to the terminal: its cursor, attributes and
    // character set are no longer known.
    void Forget();
    // The terminal's own size, 80x25 until told: only where it is 80
    // columns wide does writing the last column wrap.
    void SetTerminalSize(int rows, int cols);

private:
    enum class Charset { Unknown, Text, LineDrawing };

    // The cheapest way from the cursor as it is to a cell.
    std::string Move(int row, int col) const;
    std::string MoveFrom(int from_row, int from_col, int row, int col) const;
    bool LastCellScrolls() const;
    int HeldBackFrom() const;
    // Where the next glyph goes without a move, if anywhere.
    bool NextGlyphGoesTo(int row, int col) const;
    std::size_t GlyphCost(char32_t glyph) const;
    int LineDrawingByte(char32_t glyph) const;

    void WriteSpan(std::span<const ScreenCell> wanted, int row, int from, int to, std::string& out);
    void WriteLastCell(std::span<const ScreenCell> wanted, std::string& out);
    void SetLook(const TerminalColour& look, std::string& out);
    void SetCharset(Charset charset, std::string& out);
    void Put(const ScreenCell& cell, int count, std::string& out);
    void Advance(int count);

    TerminalStrings s_;
    int terminal_rows_ = kRows;
    int terminal_cols_ = kColumns;
    int row_ = -1;  // the cursor; -1 when not known
    int col_ = -1;
    // After the last column of a row on a terminal whose wrap waits: the
    // next glyph goes to the start of this row. -1 otherwise.
    int wrap_row_ = -1;
    bool look_known_ = false;
    TerminalColour look_{};
    Charset charset_ = Charset::Unknown;
    bool line_drawing_ready_ = false;
    bool normal_ends_line_drawing_ = false;
};

}  // namespace etacs::platform
