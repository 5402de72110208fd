/*
 * Turns DOS attribute bytes and cursor shapes into terminal looks, without touching a terminal.
 * UsableColours settles on 16, 8 or 0 colours, and that number must then go unchanged to
 * MapAttribute and PairNumber, whose results depend on it. No state is kept between calls.
 */
#include "platform/Palette.h"

namespace etacs::platform {

namespace {

// DOS order is blue-green-red in bits 0-2; ANSI order is red-green-blue.
constexpr short kDosToCurses[8] = {0 /*black*/, 4 /*blue*/,    2 /*green*/, 6 /*cyan*/,
                                   1 /*red*/,   5 /*magenta*/, 3 /*brown*/, 7 /*light grey*/};

constexpr std::uint8_t kBright = 0x08;
constexpr std::uint8_t kBlink = 0x80;
constexpr std::uint8_t kCursorOff = 0x20;

TerminalColour Monochrome(std::uint8_t attr) {
    const int fg = attr & 0x07;
    const int bg = (attr >> 4) & 0x07;
    TerminalColour look;
    look.bold = (attr & kBright) != 0;
    look.reverse = bg != 0;
    look.underline = fg == 1 && bg == 0;  // as on the monochrome adapter
    look.hidden = fg == 0 && bg == 0;
    return look;
}

}  // namespace

int UsableColours(bool has_colours, int colours, int pairs) {
    if (!has_colours) return 0;
    // Too few pairs lowers the choice: 256 colours with 64 pairs gives 8.
    if (colours >= 16 && pairs >= PairsNeeded(16)) return 16;
    if (colours >= 8 && pairs >= PairsNeeded(8)) return 8;
    return 0;
}

short CursesColour(std::uint8_t dos_colour) {
    const short base = kDosToCurses[dos_colour & 0x07];
    return (dos_colour & kBright) ? static_cast<short>(base + 8) : base;
}

TerminalColour MapAttribute(std::uint8_t attr, int colours) {
    TerminalColour look;
    if (colours == 0) {
        look = Monochrome(attr);
    } else {
        // Bit 7 is blink, so the background stays 0-7; PairNumber relies on this to stay below 128
        // with 16 colours. Attribute 0x1F gives bg 4, fg 15 and pair 79.
        look.bg = CursesColour((attr >> 4) & 0x07);
        if (colours >= 16) {
            look.fg = CursesColour(attr & 0x0F);
        } else {
            look.fg = CursesColour(attr & 0x07);
            look.bold = (attr & kBright) != 0;
        }
    }
    look.blink = (attr & kBlink) != 0;
    return look;
}

short PairNumber(short fg, short bg, int colours) {
    if (colours >= 16) return static_cast<short>(bg * 16 + fg);
    if (colours >= 8) return static_cast<short>(bg * 8 + (fg & 0x07));
    return 0;
}

int PairsNeeded(int colours) {
    if (colours >= 16) return 8 * 16;
    if (colours >= 8) return 8 * 8;
    return 0;
}

CursorLook CursorLookFor(bool visible, CursorShape shape) {
    const int start = shape.start & 0x1F;
    const int end = shape.end & 0x1F;
    // The off bit is tested on the unmasked start, since the 0x1F mask drops it.
    if (!visible || (shape.start & kCursorOff) || start > end) return CursorLook::Hidden;
    // Colour adapters have 8 scan lines per cell, the monochrome one 14.
    const int height = end < 8 ? 8 : 14;
    const int lines = end - start + 1;
    return 2 * lines > height ? CursorLook::Block : CursorLook::Normal;
}

}  // namespace etacs::platform
