/*
 * Checks the arithmetic that turns a DOS text attribute byte into a terminal's colours, colour
 * pair and cursor look. The low four bits are the foreground, the next three the background and
 * the top bit blink. Each colour test runs the same attributes at 16 or 8 colours, or at 0 for
 * monochrome, and takes the expected numbers from kBase rather than from the code under test. The
 * pair test then feeds MapAttribute's result into PairNumber, as a caller would.
 */
#include "platform/Palette.h"

#include <gtest/gtest.h>

#include <set>

namespace etacs::platform {
namespace {

// DOS order (black, blue, green, cyan, red, magenta, brown, grey) in curses numbers.
constexpr short kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};

TEST(Palette, ForegroundsWithSixteenColours) {
    for (int fg = 0; fg < 16; ++fg) {
        const TerminalColour look = MapAttribute(static_cast<std::uint8_t>(fg), 16);
        SCOPED_TRACE(fg);
        // Bit 3 is the bright bit: attribute 9 is bright blue, so kBase[1] = 4 and the bright half
        // adds 8, giving 12.
        EXPECT_EQ(look.fg, kBase[fg & 7] + (fg >= 8 ? 8 : 0));
        EXPECT_EQ(look.bg, 0);
        EXPECT_FALSE(look.bold);
        EXPECT_FALSE(look.blink);
    }
}

TEST(Palette, ForegroundsWithEightColoursAreBoldWhenBright) {
    for (int fg = 0; fg < 16; ++fg) {
        const TerminalColour look = MapAttribute(static_cast<std::uint8_t>(fg), 8);
        SCOPED_TRACE(fg);
        EXPECT_EQ(look.fg, kBase[fg & 7]);
        // Numbers above 7 do not exist here, so attribute 9 becomes colour 4 with bold instead of
        // colour 12.
        EXPECT_EQ(look.bold, fg >= 8);
    }
}

TEST(Palette, BackgroundsAndBlink) {
    for (int colours : {16, 8}) {
        for (int bg = 0; bg < 8; ++bg) {
            const auto attr = static_cast<std::uint8_t>(bg << 4 | 0x0F);
            const TerminalColour steady = MapAttribute(attr, colours);
            TerminalColour blinking = MapAttribute(attr | 0x80, colours);
            SCOPED_TRACE(testing::Message() << colours << " colours, bg " << bg);
            EXPECT_EQ(steady.bg, kBase[bg]);
            EXPECT_FALSE(steady.blink);
            EXPECT_TRUE(blinking.blink);
            blinking.blink = false;
            // With blink cleared the whole structs must match, so the top bit may not leak into
            // the background: 0x9F is 0x1F plus blink.
            EXPECT_EQ(blinking, steady);
        }
    }
}

TEST(Palette, Monochrome) {
    const struct {
        std::uint8_t attr;
        bool bold, reverse, underline, hidden, blink;
    } cases[] = {
        {0x07, false, false, false, false, false}, {0x0F, true, false, false, false, false},
        {0x70, false, true, false, false, false},  {0x17, false, true, false, false, false},
        {0x01, false, false, true, false, false},  {0x00, false, false, false, true, false},
        {0x87, false, false, false, false, true},
    };
    // With 0 colours only attributes are left to tell texts apart: 0x17 has a background and is
    // reversed like 0x70, and foreground 1 on black is underlined.
    for (const auto& c : cases) {
        const TerminalColour look = MapAttribute(c.attr, 0);
        SCOPED_TRACE(int{c.attr});
        EXPECT_EQ(look.bold, c.bold);
        EXPECT_EQ(look.reverse, c.reverse);
        EXPECT_EQ(look.underline, c.underline);
        EXPECT_EQ(look.hidden, c.hidden);
        EXPECT_EQ(look.blink, c.blink);
    }
}

TEST(Palette, UsableColours) {
    const struct {
        bool has;
        int colours, pairs, usable;
    } cases[] = {
        {true, 256, 65536, 16}, {true, 16, 256, 16}, {true, 16, 64, 8},
        {true, 8, 64, 8},       {true, 8, 63, 0},    {false, 256, 65536, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsableColours(c.has, c.colours, c.pairs), c.usable)
            << c.colours << " colours, " << c.pairs << " pairs";
}

// Every attribute's colours get a pair of their own that the terminal has,
// and black on black is pair 0, the one assume_default_colors sets.
TEST(Palette, PairsFitAndAreDistinct) {
    for (int colours : {16, 8}) {
        std::set<std::pair<short, short>> combos;
        std::set<short> pairs;
        for (int attr = 0; attr < 0x80; ++attr) {
            const TerminalColour look = MapAttribute(static_cast<std::uint8_t>(attr), colours);
            const short pair = PairNumber(look.fg, look.bg, colours);
            EXPECT_GE(pair, 0);
            EXPECT_LT(pair, PairsNeeded(colours));
            // At 8 colours both 0x00 and 0x08 land on pair 0, since bright black differs from
            // black only in bold.
            EXPECT_EQ(pair == 0, look.fg == 0 && look.bg == 0) << attr;
            combos.insert({look.fg, look.bg});
            pairs.insert(pair);
        }
        // The pair depends only on the two colours, so equal counts mean no two combinations share
        // one.
        EXPECT_EQ(pairs.size(), combos.size()) << colours << " colours";
        EXPECT_EQ(combos.size(), colours == 16 ? 128u : 64u);
    }
}

TEST(Palette, CursorLooks) {
    const struct {
        bool visible;
        CursorShape shape;
        CursorLook look;
    } cases[] = {
        {true, {6, 7}, CursorLook::Normal},    {true, {0, 7}, CursorLook::Block},
        {true, {4, 7}, CursorLook::Normal},    {true, {3, 7}, CursorLook::Block},
        {true, {11, 12}, CursorLook::Normal},  {true, {0, 13}, CursorLook::Block},
        {true, {0x20, 7}, CursorLook::Hidden}, {true, {7, 6}, CursorLook::Hidden},
        {false, {6, 7}, CursorLook::Hidden},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CursorLookFor(c.visible, c.shape), c.look)
            << int{c.shape.start} << "-" << int{c.shape.end} << (c.visible ? "" : " off");
}

}  // namespace
}  // namespace etacs::platform
