// The menu loop with keys and clicks arriving over virtual time.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "MenuFixture.h"

namespace etacs::menu::testing {
namespace {

constexpr std::int64_t kMs = 1000;

class MenuRunTest : public MenuFixture {
protected:
    MenuRunTest() {
        LoadSample();
        // However a test goes wrong, the loop ends: F2 chooses menu 1 item 1.
        script.At(60'000 * kMs, [this] { pc.Keys().PushExtended(scan::F2); });
    }
    void KeyAt(std::int64_t ms, std::uint8_t ch, std::uint8_t scan = 0) {
        script.At(ms * kMs, [this, ch, scan] { pc.Keys().Push(ch, scan); });
    }
    void Run(std::uint16_t menu_number) {
        menu->CurrentMenu = menu_number;
        menu->RunMenu();
        ended_ms = clock.NowUs() / kMs;
    }
    std::int64_t ended_ms = 0;
};

TEST_F(MenuRunTest, KeysMoveAndEnterChooses) {
    KeyAt(10, 0, scan::Right);  // menu 2's box at its first item
    KeyAt(20, 0, scan::Down);   // Blueberry, the hidden Berry skipped
    KeyAt(30, kEnter);
    Run(1);
    EXPECT_EQ(menu->CurrentMenu, 2);
    EXPECT_EQ(menu->CurrentItem, 7);
    EXPECT_LT(ended_ms, 1000);
    EXPECT_EQ(display.OpenWindowCount(), 0u);
    EXPECT_FALSE(menu->PullDownOpen);
    EXPECT_EQ(pc.Screen().GetCell(12, 0).attr, 0x70) << "a title left highlighted";
    EXPECT_EQ(menu->HighlightedMenu, 2);
    EXPECT_EQ(pc.Screen().GetCursorShape(), (platform::CursorShape{6, 7}));
}

TEST_F(MenuRunTest, EnterOnTheBarOpensAndASecondEnterChooses) {
    KeyAt(10, kEsc);  // close menu 1's box
    KeyAt(20, 0, scan::Right);
    KeyAt(30, kEnter);  // opens menu 2 at item 1
    std::size_t windows_after_open = 99;
    script.At(40 * kMs, [&] { windows_after_open = display.OpenWindowCount(); });
    KeyAt(50, kEnter);
    Run(1);
    EXPECT_EQ(windows_after_open, 1u);
    EXPECT_EQ(menu->CurrentMenu, 2);
    EXPECT_EQ(menu->CurrentItem, 5);
}

TEST_F(MenuRunTest, HiddenItemsAreNotDrawn) {
    std::vector<std::string> rows;
    script.At(20 * kMs, [&] {
        for (int row = 3; row <= 5; ++row) rows.push_back(ScreenText(row, 12, 20));
    });
    KeyAt(30, kEnter);
    Run(2);
    EXPECT_EQ(rows, (std::vector<std::string>{"Banana   ", "Blueberry", "\x8Epple    "}));
    EXPECT_EQ(menu->CurrentItem, 5);
}

TEST_F(MenuRunTest, ABoxUnderATitleFarRightEndsAtColumnEighty) {
    char corner = 0;
    script.At(20 * kMs, [&] { corner = static_cast<char>(pc.Screen().GetCell(79, 1).ch); });
    KeyAt(30, kEnter);
    Run(3);
    EXPECT_EQ(static_cast<std::uint8_t>(corner), 0xBF);
    EXPECT_EQ(menu->CurrentItem, 9);
}

TEST_F(MenuRunTest, AHeldButtonMovesTheHighlightAndChoosesNothingUntilItIsUp) {
    // Apple and Avocado are menu 1's items on screen rows 3 and 4.
    script.At(100 * kMs, [this] { pc.Pointer().Report(5, 3, 1); });
    script.At(200 * kMs, [this] { pc.Pointer().Report(5, 4, 1); });  // dragged onto Avocado
    bool avocado_highlighted = false;
    script.At(250 * kMs, [this, &avocado_highlighted] {
        avocado_highlighted =
            pc.Screen().GetCell(4, 3).attr == 0x07 && pc.Screen().GetCell(4, 2).attr != 0x07;
    });
    script.At(300 * kMs, [this] { pc.Pointer().Report(5, 4, 0); });
    KeyAt(400, kEnter);
    Run(1);
    EXPECT_TRUE(avocado_highlighted);
    EXPECT_EQ(menu->CurrentMenu, 1);
    EXPECT_EQ(menu->CurrentItem, 2);
    EXPECT_GE(ended_ms, 300) << "chosen while the button was held";
}

TEST_F(MenuRunTest, AnItemShortcutChoosesAtOnceFromAnotherMenu) {
    KeyAt(10, kEsc);
    KeyAt(20, 0, scan::F8);  // Grape, menu 3
    Run(1);
    EXPECT_EQ(menu->CurrentMenu, 3);
    EXPECT_EQ(menu->CurrentItem, 9);
    EXPECT_LT(ended_ms, 1000);
}

TEST_F(MenuRunTest, TheBoxOpensAtTheRememberedPosition) {
    KeyAt(10, 0, scan::Down);   // menu 1 at Avocado
    KeyAt(20, 0, scan::Right);  // to menu 2: menu 1 remembers position 2
    KeyAt(30, 0, scan::Left);   // back
    KeyAt(40, kEnter);
    Run(1);
    EXPECT_EQ(menu->CurrentItem, 2);
    // Choosing with Enter does not store the position; the Right did.
    EXPECT_EQ(menu->FindEntry(1, 0)->Number >> 8, 2);
}

// The attributes the bar and an open box are drawn in, background in the
// high half: menu 2's title highlighted, its box open at Banana.
struct Colours {
    const char* name;
    bool mono;
    std::uint8_t bar, bar_hot, title, box_frame, item, box, box_hot;
};

void PrintTo(const Colours& c, std::ostream* os) {
    *os << c.name;
}

const Colours kColours[] = {
    // Black on light grey with a red hot letter; a black-on-cyan box in a
    // white frame; the highlights light grey on black.
    {"Colour", false, 0x70, 0x74, 0x07, 0x3F, 0x07, 0x30, 0x34},
    // Light grey on black with a white hot letter; the highlights inverse.
    {"Monochrome", true, 0x07, 0x0F, 0x70, 0x07, 0x70, 0x07, 0x0F},
};

class MenuColoursTest : public MenuRunTest, public ::testing::WithParamInterface<Colours> {};

TEST_P(MenuColoursTest, TheBarAndTheOpenBoxAreDrawnInTheirColours) {
    const Colours& c = GetParam();
    StartMenuColors(c.mono);
    // Screen columns and rows from 1.
    const struct {
        int column, row;
        std::uint8_t attr;
        const char* what;
    } cells[] = {
        {1, 1, c.bar, "the bar left of the titles"},
        {3, 1, c.bar_hot, "Alpha's hot letter"},
        {4, 1, c.bar, "Alpha's other letters"},
        {12, 1, c.title, "the highlighted title"},
        {11, 2, c.box_frame, "the box's frame"},
        {12, 3, c.item, "the highlighted item"},
        {31, 3, c.item, "the highlighted item's row up to the frame"},
        {12, 4, c.box, "Blueberry, whose text has no capital L"},
        {12, 5, c.box_hot, "an item's hot letter"},
        {13, 5, c.box, "an item's other letters"},
    };
    std::vector<std::uint8_t> seen;
    script.At(20 * kMs, [&] {
        for (const auto& cell : cells)
            seen.push_back(pc.Screen().GetCell(cell.column - 1, cell.row - 1).attr);
    });
    KeyAt(30, kEnter);
    Run(2);
    ASSERT_EQ(seen.size(), std::size(cells));
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], cells[i].attr)
            << cells[i].what << " (" << cells[i].column << ", " << cells[i].row << ")";
}

INSTANTIATE_TEST_SUITE_P(Modes, MenuColoursTest, ::testing::ValuesIn(kColours),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace etacs::menu::testing
