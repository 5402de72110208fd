/*
 * Drives the text console through its windowed writes, control bytes, clears, colours and cursor,
 * and reads the result back from cell memory. Window, GotoXY, WhereX and WhereY count from 1, the
 * last three within the current area, while GetCell, PutCell and TextArea count from 0 on the
 * whole screen. Most expected values below depend on that shift by one.
 */
#include "platform/Console.h"

#include <gtest/gtest.h>

#include <string>

namespace etacs::platform {
namespace {

class CountingListener : public ConsoleListener {
public:
    void Bell() override { ++bells; }
    void ShowNow() override { ++shows; }
    int bells = 0;
    int shows = 0;
};

// Columns from..to are inclusive and count from 0, as in GetCell.
std::string Row(const Console& c, int row, int from, int to) {
    std::string s;
    for (int col = from; col <= to; ++col) s.push_back(static_cast<char>(c.GetCell(col, row).ch));
    return s;
}

TEST(Console, WrapsAtTheAreaEdgeAndScrollsAtItsBottomOnly) {
    Console c;
    // Guard rows directly above and below the area, so that a scroll reaching too far would show.
    for (int col = 0; col < kColumns; ++col) {
        c.PutCell(col, 1, {'^', 0x07});
        c.PutCell(col, 4, {'v', 0x07});
    }
    // In cell coordinates this is columns 10 to 14 of rows 2 and 3.
    c.Window(11, 3, 15, 4);  // 5 x 2
    c.TextBackground(1);
    c.TextColor(14);
    c.Write("abcdefg");
    EXPECT_EQ(Row(c, 2, 10, 14), "abcde");
    EXPECT_EQ(Row(c, 3, 10, 14), "fg   ");
    EXPECT_EQ(c.WhereX(), 3);
    EXPECT_EQ(c.WhereY(), 2);
    // Writing the area's last cell moves the cursor past it: one scroll.
    c.Write("hij");
    EXPECT_EQ(Row(c, 2, 10, 14), "fghij");
    EXPECT_EQ(Row(c, 3, 10, 14), "     ");
    // Background 1 in the high nibble and foreground 14 in the low one give 0x1E.
    EXPECT_EQ(c.GetCell(10, 3).attr, 0x1E) << "the new line is in the current colours";
    EXPECT_EQ(c.WhereX(), 1);
    EXPECT_EQ(c.WhereY(), 2);
    // Nothing outside the area moved.
    EXPECT_EQ(Row(c, 1, 0, 79), std::string(80, '^'));
    EXPECT_EQ(Row(c, 4, 0, 79), std::string(80, 'v'));
    // Columns 9 and 15 are the neighbours to the left and right of the area.
    EXPECT_EQ(c.GetCell(9, 2).ch, ' ');
    EXPECT_EQ(c.GetCell(15, 2).ch, ' ');
}

TEST(Console, OnlyBellBackspaceLineFeedAndReturnAreControls) {
    // Declared before the console, which holds a pointer to it, so that it is destroyed after the
    // console.
    CountingListener listener;
    Console c;
    c.SetListener(&listener);
    c.Window(1, 1, 80, 25);
    c.GotoXY(5, 3);
    c.Write(std::string_view("\x07", 1));
    EXPECT_EQ(listener.bells, 1);
    EXPECT_EQ(c.WhereX(), 5);
    c.Write(8);
    EXPECT_EQ(c.WhereX(), 4) << "backspace moves left";
    c.Write(13);
    EXPECT_EQ(c.WhereX(), 1) << "return goes to column 1";
    c.Write(8);
    EXPECT_EQ(c.WhereX(), 1) << "backspace stops at the area's edge";
    c.GotoXY(7, 3);
    c.Write(10);
    EXPECT_EQ(c.WhereX(), 7) << "line feed keeps the column";
    EXPECT_EQ(c.WhereY(), 4);
    // This is column 4 of row 3, where the backspace left the cursor.
    EXPECT_EQ(c.GetCell(3, 2).ch, ' ') << "controls draw nothing";

    // Every other byte is a glyph, 0x00-0x1F and 0x7F-0xFF included.
    for (int b = 0; b < 256; ++b) {
        if (b == 7 || b == 8 || b == 10 || b == 13) continue;
        c.GotoXY(1, 10);
        c.Write(static_cast<std::uint8_t>(b));
        EXPECT_EQ(c.GetCell(0, 9).ch, b) << "byte " << b;
        EXPECT_EQ(c.WhereX(), 2) << "byte " << b;
    }
    // The loop left out byte 7, so the count still stands at the one bell from above.
    EXPECT_EQ(listener.bells, 1);
}

TEST(Console, ClrEolFillsToTheAreaEdgeInTheCurrentBackground) {
    Console c;
    for (int col = 0; col < kColumns; ++col) c.PutCell(col, 5, {'x', 0x07});
    c.Window(21, 6, 40, 6);
    c.TextBackground(4);
    c.TextColor(15);
    // Column 5 of an area that begins at cell 20 is cell 24, so cells 24 to 39 are cleared and 20
    // to 23 keep their x.
    c.GotoXY(5, 1);
    c.ClrEol();
    for (int col = 0; col < kColumns; ++col) {
        const bool cleared = col >= 24 && col <= 39;
        EXPECT_EQ(c.GetCell(col, 5).ch, cleared ? ' ' : 'x') << col;
        EXPECT_EQ(c.GetCell(col, 5).attr, cleared ? 0x4F : 0x07) << col;
    }
    EXPECT_EQ(c.WhereX(), 5) << "the cursor stays";
}

TEST(Console, ClrScrFillsTheAreaAndHomesTheCursor) {
    Console c;
    c.Window(2, 2, 3, 3);
    c.TextBackground(2);
    // Moves off the home position first, or the check for 1,1 at the end would prove nothing.
    c.GotoXY(2, 2);
    c.ClrScr();
    EXPECT_EQ(c.GetCell(1, 1).attr & 0x70, 0x20);
    EXPECT_EQ(c.GetCell(2, 2).attr & 0x70, 0x20);
    EXPECT_EQ(c.GetCell(3, 3).attr & 0x70, 0x00);
    EXPECT_EQ(c.WhereX(), 1);
    EXPECT_EQ(c.WhereY(), 1);
}

TEST(Console, ColoursFollowTheAttributeLayout) {
    struct Case {
        std::uint8_t fg, bg, attr;
    } cases[] = {{7, 0, 0x07}, {14, 1, 0x1E}, {15, 4, 0x4F}, {143, 4, 0xCF},
                 {16 + 3, 2, 0xA3}, {7, 9, 0x17}};
    // A foreground of 143 is 0x8F: its top bit stays and joins background 4 to make 0xCF. 19 is
    // over 15 and sets that bit too, giving 0xA3. Background 9 loses its high bit and counts as 1.
    for (const auto& k : cases) {
        Console c;
        c.TextColor(k.fg);
        c.TextBackground(k.bg);
        EXPECT_EQ(c.TextAttr(), k.attr) << int(k.fg) << "/" << int(k.bg);
    }
}

TEST(Console, RejectsAreasAndPositionsOutsideTheScreen) {
    Console c;
    c.Window(10, 10, 20, 12);
    // The three bad areas have column 0, column 81, and a left edge beyond the right one. A
    // refused call leaves the area as it was.
    c.Window(0, 1, 5, 5);
    c.Window(1, 1, 81, 5);
    c.Window(5, 5, 4, 6);
    EXPECT_EQ(c.TextArea(), (Console::Area{9, 9, 19, 11}));
    c.GotoXY(3, 2);
    // The area is 11 columns by 3 rows, so column 12 and row 4 are each one too far, and the
    // cursor stays at 3,2.
    c.GotoXY(12, 1);
    c.GotoXY(1, 4);
    EXPECT_EQ(c.WhereX(), 3);
    EXPECT_EQ(c.WhereY(), 2);
    EXPECT_EQ(c.GetCell(80, 0), Cell{}) << "outside reads a blank";
    c.PutCell(-1, 30, {'x', 1});  // ignored, no write past the memory
}

TEST(Console, StartModeAndCursorState) {
    Console mono(VideoMode::Monochrome);
    EXPECT_EQ(mono.StartMode(), VideoMode::Monochrome);
    Console c;
    // The version has to grow when the cursor alone changes, with no cell written.
    const auto before = c.Version();
    c.SetCursorVisible(false);
    c.SetCursorShape({0, 7});
    EXPECT_FALSE(c.CursorVisible());
    EXPECT_EQ(c.GetCursorShape(), (CursorShape{0, 7}));
    EXPECT_GT(c.Version(), before);
}

}  // namespace
}  // namespace etacs::platform
