#pragma once
// How the PC's attribute bytes and cursor shapes look on a curses terminal.
// Pure functions of the attribute and the terminal's colour count, so the
// mapping is tested without a terminal.

#include <cstdint>

#include "platform/Console.h"

namespace etacs::platform {

// Colours in curses numbering (black 0, red 1, green 2, yellow 3, blue 4,
// magenta 5, cyan 6, white 7, bright +8) with the attributes that complete
// the look.
struct TerminalColour {
    short fg = 7;
    short bg = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;    // monochrome terminals only
    bool underline = false;  // monochrome terminals only
    bool hidden = false;     // draw a blank: the cell's glyph is not meant to be seen
    friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

// How many colours the presenter uses on a terminal that has `colours`
// colours and `pairs` colour pairs: 16 where every foreground and
// background pair fits, 8 where the eight-colour pairs fit, else 0
// (monochrome).
int UsableColours(bool has_colours, int colours, int pairs);

// A DOS colour number (0-15) as a curses colour number (0-15).
short CursesColour(std::uint8_t dos_colour);

// Pre: colours is 16, 8 or 0, as UsableColours gives. With 8 colours a
// bright foreground is its base colour in bold; with 0 the attribute is
// shown with bold, reverse and underline as a monochrome adapter would.
TerminalColour MapAttribute(std::uint8_t attr, int colours);

// The colour pair for a foreground and background of MapAttribute.
// Pair 0 is black on black: the presenter sets it so with
// assume_default_colors, since curses does not let pair 0 be initialised.
// Invariant: below PairsNeeded(colours), distinct for distinct colours.
short PairNumber(short fg, short bg, int colours);
int PairsNeeded(int colours);

enum class CursorLook { Hidden, Normal, Block };

// A shape that covers most of its cell is a block; the BIOS's "cursor off"
// bit (0x20 in the start line) and a start below the end hide it.
CursorLook CursorLookFor(bool visible, CursorShape shape);

}  // namespace etacs::platform
