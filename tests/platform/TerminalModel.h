#pragma once
// A terminal that plays the bytes a program writes to it: the VT100 and
// xterm strings curses and the screen writer send (cursor moves, colours,
// the line-drawing set and its switches, clears, margins, insert and
// repeat), cell by cell. A string it does not know is a fault, kept, so
// that a test fails on anything the program should not send; a scroll is
// one too, since nothing the program draws may move the screen.
//
// Its counts tell what a stretch of output did to the screen: the glyphs
// put, those that changed a cell, those on a cell already put in the same
// stretch, the clears, and the floor of any writer's bytes for the changes
// made: each changed glyph in its cheapest form, the cheapest VT100 move
// (or the glyphs passed over, a byte each at least) to each change that
// does not follow the one before, and the shortest SGR (3 bytes) wherever
// a change's colours differ from the change's before. What sets the
// terminal up and changes no cell is outside it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ScreenWriter.h"

namespace etacs::support {

class TerminalModel {
public:
    struct Options {
        int rows = platform::kRows;
        int cols = platform::kColumns;
        // The wrap after the last column waits for the next glyph.
        bool newline_glitch = true;
        // What every cell shows before anything is written.
        platform::ScreenCell initial{U'?', {-1, -1}};
        // For the floor: glyphs of the line-drawing set cost one byte.
        bool line_drawing_set = true;
    };
    struct Counts {
        int printed = 0;
        int changed = 0;
        int rewritten = 0;  // put on a cell already put in this stretch
        int clears = 0;     // erasures of the whole screen
        int moves = 0;      // changes that do not follow the change before
        int look_changes = 0;
        std::size_t glyph_bytes = 0;
        std::size_t move_bytes = 0;
        std::size_t Floor() const {
            return glyph_bytes + move_bytes + 3 * static_cast<std::size_t>(look_changes);
        }
    };

    TerminalModel() : TerminalModel(Options{}) {}
    explicit TerminalModel(Options options);

    void Play(std::string_view bytes);

    const platform::ScreenCell& At(int row, int col) const;
    bool Scrolled() const { return scrolled_; }
    const std::vector<std::string>& Faults() const { return faults_; }
    const Counts& counts() const { return counts_; }
    // Starts a new stretch: the counts from zero, no cell put yet.
    void StartStretch();
    // What another program might leave: the cursor elsewhere, odd colours,
    // and if asked the line-drawing set shifted in.
    void Disturb(bool line_drawing_shifted_in);

private:
    void Control(unsigned char byte);
    std::size_t Escape(std::string_view bytes, std::size_t i);
    std::size_t Csi(std::string_view bytes, std::size_t i);
    void Final(char final, const std::vector<int>& p, bool private_mode);
    void Mode(int mode, bool on, bool private_mode);
    void Sgr(const std::vector<int>& p);
    void Print(char32_t cp);
    void Put(char32_t glyph);
    void LineFeed();
    void Erase(int from, int to);  // cells from..to of the screen, inclusive
    void Fault(std::string what);
    // The fewest bytes that take the cursor from where the last change
    // left it to the cell about to change.
    std::size_t MoveFloor() const;
    platform::ScreenCell& Cell(int row, int col);

    Options o_;
    std::vector<platform::ScreenCell> cells_;
    std::vector<bool> put_;  // in this stretch
    int row_ = 0, col_ = 0;
    int saved_row_ = 0, saved_col_ = 0;
    int top_ = 0, bottom_ = 0;  // the scrolling region
    bool pending_wrap_ = false, auto_margins_ = true, scrolled_ = false;
    platform::TerminalColour look_{-1, -1};
    char sets_[2] = {'B', 'B'};
    int shift_ = 0;
    char32_t last_ = U' ';
    bool have_last_ = false;
    int next_row_ = -1, next_col_ = -1;           // where a change would follow the last
    platform::TerminalColour last_look_{-1, -1};  // of the last change
    Counts counts_;
    std::vector<std::string> faults_;
};

}  // namespace etacs::support
