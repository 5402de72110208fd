/*
 * Drives Display against an in-memory console and reads the resulting cells back. Fixture starts a
 * display on a fresh console, Window builds a record with fixed colours, and Text turns cells into
 * a string to compare. The tests follow a window from its growing frame to its closing, where
 * screen, text area, colour and cursor must come back, and then the status row that lies under the
 * windows. Window records and Text count columns and rows from 1, while GetCell, PutCell and the
 * cell arrays count from 0, so most expected positions differ by one between them.
 */
#include "ui/Display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/DialogWindows.h"

namespace etacs::ui {
namespace {

using platform::Cell;
using platform::Console;

// Records the screen at every point where the display wants to be seen.
class Snapshots : public platform::ConsoleListener {
public:
    // Registers itself with the console, so it records from here on. Tests create it after
    // Fixture, which keeps anything shown during StartUp out of the frames.
    explicit Snapshots(Console& c) : console(c) { c.SetListener(this); }
    void Bell() override {}
    // Stores a copy of all cells, so that an early step of the growing frame can still be examined
    // after later steps have drawn over it.
    void ShowNow() override { frames.push_back(console.Cells()); }
    Console& console;
    std::vector<std::array<Cell, platform::kColumns * platform::kRows>> frames;
};

// Members are built in the order they are declared: the console has to exist before the display
// that is given it. The exit chain is not run by the fixture; a test that wants the exit steps
// runs them itself.
struct Fixture {
    explicit Fixture(platform::VideoMode mode = platform::VideoMode::Colour,
                     DisplaySwitches sw = {})
        : console(mode), display(console) {
        display.StartUp(exits, sw);
    }
    platform::ExitChain exits;
    Console console;
    Display display;
};

// Columns from and to are both included and count from 1: from 14 to 22 gives 9 characters.
std::string Text(const Console& c, int row, int from, int to) {
    std::string s;
    for (int col = from; col <= to; ++col)
        s.push_back(static_cast<char>(c.GetCell(col - 1, row - 1).ch));
    return s;
}

// The fixed colours are frame 15, title 14, text 15 and background 1. With the background in the
// high four bits they give the attributes 0x1F for frame and text and 0x1E for the title.
FrameWindow Window(int l, int t, int r, int b, std::string title = "") {
    return FrameWindow{static_cast<std::uint8_t>(l),
                       static_cast<std::uint8_t>(t),
                       static_cast<std::uint8_t>(r),
                       static_cast<std::uint8_t>(b),
                       std::move(title),
                       15,
                       14,
                       15,
                       1};
}

TEST(Display, StartUpFillsTheDesktopAndRegistersItsExitStep) {
    Fixture f;
    for (int row = 0; row < platform::kRows; ++row)
        for (int col = 0; col < platform::kColumns; ++col)
            ASSERT_EQ(f.console.GetCell(col, row), (Cell{kDarkShade, 0x17}));
    EXPECT_FALSE(f.display.MonoColors);
    EXPECT_EQ(f.display.VideoBase, 0xB800);
    EXPECT_EQ(f.exits.Names(), std::vector<std::string>{"display"});

    // The exit step leaves a blank screen in grey on black, 0x07, in place of the desktop pattern.
    f.exits.Run();
    for (int row = 0; row < platform::kRows; ++row)
        for (int col = 0; col < platform::kColumns; ++col)
            ASSERT_EQ(f.console.GetCell(col, row), (Cell{' ', 0x07}));
}

TEST(Display, MonochromeFromTheSwitchOrTheStartMode) {
    // The console itself is in colour mode here, so the switch alone must be enough to turn the
    // desktop attribute from 0x17 to 0x07.
    Fixture by_switch(platform::VideoMode::Colour, {.Monochrome = true});
    EXPECT_TRUE(by_switch.display.MonoColors);
    EXPECT_EQ(by_switch.display.DesktopAttr, 0x07);
    EXPECT_EQ(by_switch.console.GetCell(0, 0), (Cell{kDarkShade, 0x07}));
    Fixture by_mode(platform::VideoMode::Monochrome);
    EXPECT_TRUE(by_mode.display.MonoColors);
    EXPECT_EQ(by_mode.display.VideoBase, 0xB000);
}

TEST(Display, NestedWindowsCloseInReverseOrderAndGiveEverythingBack) {
    Fixture f;
    // Sets up a state that differs from the one after StartUp in each thing to be restored. The Q
    // stands at screen column 31, row 11, under both windows, so it has to survive being covered
    // twice.
    f.console.PutCell(30, 10, {'Q', 0x4E});
    f.console.Window(3, 3, 70, 22);
    f.console.SetTextAttr(0x2A);
    f.console.GotoXY(7, 5);
    const auto screen = f.console.Cells();
    const auto area = f.console.TextArea();

    FrameWindow outer = Window(10, 5, 50, 15, "outer");
    FrameWindow inner = Window(20, 8, 60, 20, "inner");
    f.display.OpenFrameWindow(outer);
    f.console.Write("text in the outer window");
    f.display.OpenFrameWindow(inner);
    f.console.Write("inner");
    EXPECT_EQ(f.display.OpenWindowCount(), 2u);

    // An empty record will do for closing: the window opened last is the one closed, and its
    // corners are written into the record passed in.
    FrameWindow any;
    EXPECT_TRUE(f.display.CloseWindow(any));
    EXPECT_EQ(any.Left, 20);
    EXPECT_EQ(any.Top, 8);
    EXPECT_EQ(any.Right, 60);
    EXPECT_EQ(any.Bottom, 20);
    EXPECT_TRUE(f.display.CloseWindow(outer));
    EXPECT_EQ(f.console.Cells(), screen);
    EXPECT_EQ(f.console.TextArea(), area);
    EXPECT_EQ(f.console.TextAttr(), 0x2A);
    EXPECT_EQ(f.console.WhereX(), 7);
    EXPECT_EQ(f.console.WhereY(), 5);

    FrameWindow none = Window(1, 1, 2, 2);
    EXPECT_FALSE(f.display.CloseWindow(none));
    EXPECT_EQ(none.Right, 2) << "nothing changes, the record included";
}

TEST(Display, AFrameWindowIsDrawnWithTitleInteriorAndColours) {
    // The empty braces give the video mode its zero value; the blue backgrounds expected below
    // depend on that being a colour mode.
    Fixture f({}, {.NoGrow = true});
    FrameWindow w = Window(4, 17, 33, 22, " working ");
    f.display.OpenFrameWindow(w);
    EXPECT_EQ(w.Title, " WORKING ") << "stored upper-cased";
    // The interior is 28 wide and the title 9, which leaves 19 cells of line: 9 go to the left and
    // the odd one makes 10 on the right.
    EXPECT_EQ(Text(f.console, 17, 4, 33),
              "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD \x57\x4F\x52\x4B\x49\x4E\x47 "
              "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(Text(f.console, 17, 14, 22), " WORKING ") << "title at screen column 14";
    EXPECT_EQ(f.console.GetCell(13, 16).attr, 0x1E) << "title yellow on blue";
    EXPECT_EQ(f.console.GetCell(3, 16).attr, 0x1F) << "frame white on blue";
    EXPECT_EQ(Text(f.console, 18, 4, 33), "\xBA" + std::string(28, ' ') + "\xBA");
    EXPECT_EQ(Text(f.console, 22, 4, 33), "\xC8" + std::string(28, '\xCD') + "\xBC");
    // The area counts from 0 and leaves out the frame. The frame covers columns 3-32 and rows
    // 16-21 in that count, so the interior is 4-31 and 17-20.
    EXPECT_EQ(f.console.TextArea(), (Console::Area{4, 17, 31, 20}));
    EXPECT_EQ(f.console.CursorColumn(), 4);
    EXPECT_EQ(f.console.CursorRow(), 17);
    EXPECT_EQ(f.console.TextAttr(), 0x1F);
    EXPECT_EQ(f.console.GetCell(2, 17).ch, kDarkShade) << "nothing left of the frame";
}

TEST(Display, RightEdgeAtColumn80IsDrawnWithoutScrolling) {
    Fixture f;
    // Holds the whole screen, not one row. Index 10 * 80 + 79 is column 80 of row 11, just below
    // the frame, where a write running on past the edge could show.
    const auto row24 = f.console.Cells();
    FrameWindow w = Window(61, 3, 80, 10, "edge");
    f.display.OpenFrameWindow(w);
    EXPECT_EQ(f.console.GetCell(79, 2).ch, 0xBB);
    EXPECT_EQ(f.console.GetCell(79, 9).ch, 0xBC);
    EXPECT_EQ(f.console.GetCell(60, 9).ch, 0xC8);
    EXPECT_EQ(f.console.GetCell(0, 0).ch, kDarkShade) << "the screen did not scroll";
    EXPECT_EQ(f.console.GetCell(79, 10), row24[10 * 80 + 79]);
    // The box window keeps its frame without scrolling too.
    FrameWindow box = Window(70, 12, 80, 25);
    // This frame's last corner is the bottom right cell of the screen, where ordinary console
    // output would move on and scroll.
    f.display.OpenBoxWindow(box);
    EXPECT_EQ(f.console.GetCell(79, 24).ch, 0xD9);
    EXPECT_EQ(f.console.GetCell(69, 11).ch, 0xDA);
    EXPECT_EQ(f.console.GetCell(0, 0).ch, kDarkShade);
}

TEST(Display, TheGrowingFrameTakesFiveStepsFromTheCentre) {
    Fixture f;
    Snapshots shots(f.console);
    FrameWindow w = Window(4, 17, 33, 22, " WORKING ");  // W = 30, H = 6
    f.display.OpenFrameWindow(w);
    ASSERT_EQ(shots.frames.size(), 5u);
    // First step: frame columns 12-18, rows 2-4 (screen columns 15-21, rows 18-20).
    const auto& first = shots.frames.front();
    // Turns a frame position counted from 1 into a cell index. Frame column 12, row 2 becomes 17 *
    // 80 + 14, which is screen column 15, row 18.
    auto at = [&](int fcol, int frow) { return first[(17 + frow - 2) * 80 + (4 + fcol - 2)].ch; };
    EXPECT_EQ(at(12, 2), 0xC9);
    EXPECT_EQ(at(18, 2), 0xBB);
    EXPECT_EQ(at(12, 4), 0xC8);
    EXPECT_EQ(at(18, 4), 0xBC);
    EXPECT_EQ(at(11, 3), kDarkShade);
    EXPECT_EQ(at(19, 3), kDarkShade);
    EXPECT_EQ(at(15, 1), kDarkShade);
    // The last step is the whole frame, its interior blank.
    const auto& last = shots.frames.back();
    // Row 16, column 3 and row 21, column 32 count from 0: they are the corners (4, 17) and (33,
    // 22) of the record.
    EXPECT_EQ(last[16 * 80 + 3].ch, 0xC9);
    EXPECT_EQ(last[21 * 80 + 32].ch, 0xBC);
    for (int row = 17; row <= 20; ++row)
        for (int col = 4; col <= 31; ++col) EXPECT_EQ(last[row * 80 + col].ch, ' ');
}

TEST(Display, NoGrowEffectDrawsOnlyTheFullFrame) {
    Fixture f({}, {.NoGrow = true});
    Snapshots shots(f.console);
    FrameWindow w = Window(4, 17, 33, 22);
    f.display.OpenFrameWindow(w);
    ASSERT_EQ(shots.frames.size(), 1u);
    EXPECT_EQ(shots.frames[0][16 * 80 + 3].ch, 0xC9);
}

TEST(Display, MonochromeColoursAreStoredInTheDialogRecords) {
    Fixture f({}, {.Monochrome = true, .NoGrow = true});
    DialogWindows dialogs(f.display);
    // A reference, because opening changes the colours in the dialog's own record. The text goes
    // from 143, which is 128 + 15, to 128 + 7: the colour is replaced and the blink bit kept,
    // giving the attribute 0x87.
    FrameWindow& error = dialogs[Dialog::Error];
    f.display.OpenFrameWindow(error);
    EXPECT_EQ(error.FrameColor, 7);
    EXPECT_EQ(error.TitleColor, 15);
    EXPECT_EQ(error.TextColor, 128 + 7) << "the error text keeps its blink";
    EXPECT_EQ(error.BackColor, 0);
    EXPECT_EQ(f.console.TextAttr(), 0x87);
    EXPECT_EQ(f.console.GetCell(1, 18).attr, 0x07);
    f.display.CloseWindow(error);
    FrameWindow& info = dialogs[Dialog::Information];
    f.display.OpenFrameWindow(info);
    EXPECT_EQ(info.TextColor, 7);
    EXPECT_EQ(f.console.TextAttr(), 0x07);
}

TEST(Display, BoxWindowHasASingleFrameAndNoTitle) {
    Fixture f;
    FrameWindow w = Window(5, 2, 20, 6, "ignored");
    // Unlike OpenFrameWindow, this leaves the title as it is, neither drawn nor upper-cased.
    // Columns 5-20 are 16 cells: two corners and 14 of line.
    f.display.OpenBoxWindow(w);
    EXPECT_EQ(Text(f.console, 2, 5, 20), std::string("\xDA").append(14, '\xC4').append("\xBF"));
    EXPECT_EQ(Text(f.console, 4, 5, 20), std::string("\xB3").append(14, ' ').append("\xB3"));
    EXPECT_EQ(Text(f.console, 6, 5, 20), std::string("\xC0").append(14, '\xC4').append("\xD9"));
    EXPECT_EQ(w.Title, "ignored");
    EXPECT_EQ(f.console.TextArea(), (Console::Area{5, 2, 18, 4}));
}

TEST(Display, RepeatChar) {
    EXPECT_EQ(RepeatChar(0, 'x'), "");
    EXPECT_EQ(RepeatChar(3, 0xCD), "\xCD\xCD\xCD");
    EXPECT_EQ(RepeatChar(255, ' ').size(), 255u);
}

// The status line is the desktop's last row: what a window covers of it is
// the window's, and what a closing window uncovers is the status as it is
// now, not as it was when the window opened.
TEST(DisplayStatusRow, StaysUnderOpenWindowsAndIsCurrentWhereOneCloses) {
    Fixture f({}, {.NoGrow = true});
    // Both texts are exactly 80 characters, 12 + 68 and 13 + 67, so neither is cut or padded and a
    // column's character is found at that column less one.
    const std::string first = "first status" + std::string(68, '.');
    const std::string second = "second status" + std::string(67, '-');
    f.display.ShowStatusRow(first, 0x70);
    EXPECT_EQ(Text(f.console, 25, 1, 80), first);
    EXPECT_EQ(f.console.GetCell(0, 24).attr, 0x70);
    EXPECT_EQ(f.console.GetCell(0, 23), (Cell{kDarkShade, 0x17})) << "the row above is desktop";

    FrameWindow lower = Window(10, 20, 30, 25);  // reaches the last row
    FrameWindow upper = Window(25, 3, 60, 25);   // overlaps it there, columns 25-30
    f.display.OpenFrameWindow(lower);
    f.display.OpenFrameWindow(upper);
    const std::string upper_bottom = Text(f.console, 25, 25, 60);
    // Changes the status while both windows cover part of it. The last row then has four
    // stretches: status in 1-9, lower in 10-24, upper in 25-60 and status again in 61-80.
    f.display.ShowStatusRow(second, 0x70);
    EXPECT_EQ(Text(f.console, 25, 1, 9), second.substr(0, 9));
    EXPECT_EQ(Text(f.console, 25, 10, 24), "\xC8" + std::string(14, '\xCD')) << "lower's frame";
    EXPECT_EQ(Text(f.console, 25, 25, 60), upper_bottom) << "upper's frame";
    EXPECT_EQ(Text(f.console, 25, 61, 80), second.substr(60));

    FrameWindow any;
    // Closes upper, which covered two different things on this row: lower's frame in columns
    // 25-30, and the status in 31-60. The cells saved when it opened still hold the first status
    // there, so putting them back as they were would fail.
    f.display.CloseWindow(any);
    EXPECT_EQ(Text(f.console, 25, 10, 30), "\xC8" + std::string(19, '\xCD') + "\xBC")
        << "what upper covered of lower is lower's again";
    EXPECT_EQ(Text(f.console, 25, 31, 60), second.substr(30, 30)) << "the rest is today's status";
    f.display.CloseWindow(any);
    EXPECT_EQ(Text(f.console, 25, 1, 80), second);
    for (int col = 0; col < 80; ++col) ASSERT_EQ(f.console.GetCell(col, 24).attr, 0x70);
}

TEST(DisplayStatusRow, IsCutOrPaddedToTheRowAndWrittenOnlyWhenItChanges) {
    Fixture f;
    f.display.ShowStatusRow("short", 0x07);
    EXPECT_EQ(Text(f.console, 25, 1, 80), "short" + std::string(75, ' '));
    f.display.ShowStatusRow(std::string(90, 'x'), 0x07);
    // StatusRow gives the text as fitted to the row, 80 of the 90 characters. The next call passes
    // that same text, so it counts as unchanged.
    EXPECT_EQ(f.display.StatusRow(), std::string(80, 'x'));
    // A cell changed behind the display's back shows whether the same row
    // is written again.
    f.console.PutCell(5, 24, {'?', 0x07});
    // Same text and same colour: the row is left alone and the question mark stays. With 0x70
    // below the whole row is written and the mark goes.
    f.display.ShowStatusRow(std::string(80, 'x'), 0x07);
    EXPECT_EQ(f.console.GetCell(5, 24).ch, '?');
    f.display.ShowStatusRow(std::string(80, 'x'), 0x70);
    EXPECT_EQ(f.console.GetCell(5, 24), (Cell{'x', 0x70})) << "a new colour is a change";
}

TEST(DisplayStatusRow, WithoutOneTheLastRowIsTheDesktops) {
    Fixture f;
    // Reaches row 25 although ShowStatusRow was never called. Closing must bring back the desktop
    // pattern there, not a blank status.
    FrameWindow w = Window(10, 20, 30, 25);
    f.display.OpenFrameWindow(w);
    f.display.CloseWindow(w);
    for (int col = 0; col < 80; ++col)
        ASSERT_EQ(f.console.GetCell(col, 24), (Cell{kDarkShade, 0x17}));
}

}  // namespace
}  // namespace etacs::ui
