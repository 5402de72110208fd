/*
 * Exercises the menu bar object directly, without running its loop: loading a file into the entry
 * list, numbering items, finding entries, turning keys into choices, drawing the bar and listing
 * mouse zones. The sample has three menus in ten entries, and its second menu holds a hidden item,
 * so an item's number and its position on screen differ. Tests of the highlighted menu set
 * HighlightedMenu before NumberItems, which works on that menu, and then place the highlight
 * through ItemPosition.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "menu/MenuBar.h"
#include "platform/DosFile.h"

namespace etacs::menu::testing {
namespace {

class MenuBarTest : public MenuFixture {};

TEST_F(MenuBarTest, LoaderPutsEachRecordInFrontAndCountsTitles) {
    LoadSample();
    ASSERT_EQ(menu->Entries.size(), 10u);
    EXPECT_EQ(menu->Entries.front().Text, "Alpha");  // the file's last record
    EXPECT_EQ(menu->Entries.back().Text, "Grape");   // its first
    EXPECT_EQ(menu->TitleCount, 3);
    EXPECT_EQ(menu->LoadMenuFile(path), kAlreadyLoaded);
    EXPECT_EQ(menu->Entries.size(), 10u);
}

TEST_F(MenuBarTest, ARecordCutShortIsErrorHundredAfterTheWholeOnes) {
    const auto all = SampleMenu();
    // Five whole records and then 10 bytes, too few for a sixth; the whole ones stay in Entries
    // although the load returns an error.
    WriteMenu({all.begin(), all.begin() + 5}, 10);
    EXPECT_EQ(menu->LoadMenuFile(path), platform::io::kReadPastEnd);
    EXPECT_EQ(menu->Entries.size(), 5u);
}

TEST_F(MenuBarTest, MissingFileIsTheSystemsCode) {
    EXPECT_EQ(menu->LoadMenuFile(path + ".none"), platform::io::kFileNotFound);
    // A missing folder gives a different code from a missing file in a folder that exists.
    EXPECT_EQ(menu->LoadMenuFile("/no/such/folder/TYPEQ7R2.MNU"), platform::io::kPathNotFound);
    EXPECT_TRUE(menu->Entries.empty());
}

TEST_F(MenuBarTest, NumberItemsSkipsHiddenItems) {
    LoadSample();
    menu->HighlightedMenu = 2;
    menu->NumberItems();
    EXPECT_EQ(menu->ItemCount, 3);
    // Position and row wanted for entries 4 to 7, menu 2's items. The hidden one gets position 0
    // and takes up no row, so the next item moves up to 2.
    const std::vector<std::pair<std::uint8_t, std::uint16_t>> expected = {
        {1, 1}, {0, 0}, {2, 2}, {3, 3}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const MenuEntry& e = menu->Entries[4 + i];
        EXPECT_EQ(e.Position, expected[i].first) << e.Text;
        // A hidden item's row is left unchecked, since it is not drawn.
        if (e.Shown()) {
            EXPECT_EQ(e.Row, expected[i].second) << e.Text;
        }
    }
    // Numbering changes the position, not the item's number: Blueberry stands at position 2 and is
    // still item 7.
    EXPECT_EQ(menu->Entries[6].Number, 7);
}

TEST_F(MenuBarTest, FindEntryAndItsMisses) {
    LoadSample();
    EXPECT_EQ(menu->FindEntry(2, 0)->Text, "Beta");
    EXPECT_EQ(menu->FindEntry(2, 2)->Text, "Blueberry");
    // Menu 2 shows three items, so position 4 runs on to the next title instead of giving null. A
    // caller has to keep the position within ItemCount.
    EXPECT_EQ(menu->FindEntry(2, 4)->Text, "Gamma");  // stops at the next title
    EXPECT_EQ(menu->FindEntry(3, 2), nullptr);        // after the last menu
    EXPECT_EQ(menu->FindEntry(4, 0), nullptr);
}

TEST_F(MenuBarTest, CurrentItemText) {
    LoadSample();
    menu->CurrentMenu = 2;
    // CurrentItem holds an item number, not a position: 7 is the entry that FindEntry reaches as
    // position 2.
    menu->CurrentItem = 7;
    EXPECT_EQ(menu->CurrentItemText(), "Blueberry");
    menu->CurrentItem = 6;  // hidden
    EXPECT_EQ(menu->CurrentItemText(), "");
    menu->CurrentItem = 0;
    EXPECT_EQ(menu->CurrentItemText(), "");
}

TEST_F(MenuBarTest, ShortcutsOutsideTheBar) {
    LoadSample();
    // HandleMenuKey may rewrite both bytes, so they are variables and are set again before each
    // key.
    std::uint8_t ch = 0, scan = 48;  // Alt+B: menu 2's title
    EXPECT_TRUE(menu->HandleMenuKey(ch, scan, false));
    EXPECT_EQ(menu->CurrentMenu, 2);
    EXPECT_EQ(menu->CurrentItem, 0);
    ch = 0, scan = 64;  // menu 2 item 7
    EXPECT_TRUE(menu->HandleMenuKey(ch, scan, false));
    EXPECT_EQ(menu->CurrentMenu, 2);
    EXPECT_EQ(menu->CurrentItem, 7);
    // An item's shortcut comes back as Enter with scan 0, so the caller sees the same key as for a
    // choice made in the box.
    EXPECT_EQ(ch, kEnter);
    EXPECT_EQ(scan, 0);
    ch = 'b', scan = 0;  // letters only count on the bar
    EXPECT_FALSE(menu->HandleMenuKey(ch, scan, false));
    ch = 0, scan = 63;  // the hidden item's shortcut
    EXPECT_FALSE(menu->HandleMenuKey(ch, scan, false));
    // The two refused keys have left the earlier choice as it was.
    EXPECT_EQ(menu->CurrentItem, 7);
}

// One key on the bar: (menu, position) before and after.
struct NavCase {
    const char* name;
    std::uint16_t menu, position;
    std::uint8_t ch, scan;
    std::uint16_t menu_after, position_after;
    std::uint8_t ch_after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const NavCase& c, std::ostream* os) {
    *os << c.name;
}

// An item's letter moves to the item and becomes Enter: 'l' at menu 2, position 1 ends at position
// 2. Enter on the bar opens the box and is used up, so it comes back as ui::kNothing and cannot
// also choose the first item. The three Nordic codes reach position 3, whose mouse zone carries
// 0x8E.
const NavCase kNavCases[] = {
    {"LeftFromTheFirstWraps", 1, 0, 0, scan::Left, 3, 0, 0},
    {"RightFromTheLastWraps", 3, 0, 0, scan::Right, 1, 0, 0},
    {"RightWithABoxTakesTheFirstItem", 1, 2, 0, scan::Right, 2, 1, 0},
    {"DownOnTheLastItemStays", 2, 3, 0, scan::Down, 2, 3, 0},
    {"DownOnTheBarOpensTheBox", 2, 0, 0, scan::Down, 2, 1, 0},
    {"UpOnTheFirstItemCloses", 2, 1, 0, scan::Up, 2, 0, 0},
    {"EnterOnTheBarOpensAtTheFirstItem", 2, 0, kEnter, 0, 2, 1, ui::kNothing},
    {"EnterOnAnItemChooses", 2, 2, kEnter, 0, 2, 2, kEnter},
    {"EscClosesTheBox", 2, 2, kEsc, 0, 2, 0, kEsc},
    {"TitleLetterOnTheBar", 1, 0, 'g', 0, 3, 1, 'g'},
    {"ItemLetterInTheBox", 2, 1, 'l', 0, 2, 2, kEnter},
    {"OtherMenusLetterWhileABoxIsOpen", 2, 1, 'g', 0, 2, 1, 'g'},
    {"NordicLetterAE", 2, 1, 0x84, 0, 2, 3, kEnter},
    {"NordicLetterAsh", 2, 1, 0x91, 0, 2, 3, kEnter},
    {"NordicCapitalAsh", 2, 1, 0x92, 0, 2, 3, kEnter},
    {"ItemShortcutOfAnotherMenu", 1, 0, 0, 66, 3, 1, kEnter},
    {"TitleShortcutOpensItsBox", 1, 0, 0, 48, 2, 1, 0},
};

class NavigationTable : public MenuBarTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(NavigationTable, Applies) {
    const NavCase& c = GetParam();
    LoadSample();
    // The menu comes first because NumberItems counts the items of the highlighted one, and the
    // Down case at position 3 depends on that count.
    menu->HighlightedMenu = c.menu;
    menu->NumberItems();
    menu->ItemPosition = c.position;
    std::uint8_t ch = c.ch, scan = c.scan;
    menu->HandleMenuKey(ch, scan, true);
    EXPECT_EQ(menu->HighlightedMenu, c.menu_after);
    EXPECT_EQ(menu->ItemPosition, c.position_after);
    EXPECT_EQ(ch, c.ch_after);
}

INSTANTIATE_TEST_SUITE_P(Keys, NavigationTable, ::testing::ValuesIn(kNavCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBarTest, RememberedPositionsAreWrittenWhereTheyShouldBe) {
    LoadSample();
    menu->HighlightedMenu = 2;
    menu->NumberItems();
    menu->ItemPosition = 3;
    std::uint8_t ch = 0, scan = scan::Right;
    menu->HandleMenuKey(ch, scan, true);  // leaves menu 2 at position 3
    // The title entry keeps the remembered position in the high byte of its Number, so a title's
    // Number cannot be compared as a plain menu number.
    EXPECT_EQ(menu->FindEntry(2, 0)->Number >> 8, 3);
    ch = 0, scan = scan::Left;
    menu->HandleMenuKey(ch, scan, true);
    EXPECT_EQ(menu->HighlightedMenu, 2);
    EXPECT_EQ(menu->ItemPosition, 3);
    // Esc on the bar with no box stores 0.
    menu->ItemPosition = 0;
    // Menu 2 remembered 3 until now, so the 0 read below shows that Esc overwrote it.
    ch = kEsc, scan = 0;
    EXPECT_TRUE(menu->HandleMenuKey(ch, scan, true));
    EXPECT_EQ(menu->RememberedPosition(), 0);
}

TEST_F(MenuBarTest, DrawingUsesTheHotLetterColourByExactCharacter) {
    LoadSample();
    // With no menu highlighted, the titles show their ordinary attributes.
    menu->HighlightedMenu = kNoMenu;
    menu->DrawMenuBar();
    EXPECT_EQ(ScreenText(1, 3, 7), "Alpha");
    // Columns here count from 1 and GetCell counts from 0. "Alpha" starts at column 3, so its last
    // letter is at column 7.
    const auto attr = [this](int col) { return pc.Screen().GetCell(col - 1, 0).attr; };
    EXPECT_EQ(attr(3), 0x74);  // 'A': red on light grey
    EXPECT_EQ(attr(7), 0x70);  // 'a' is not the hot letter
    EXPECT_EQ(attr(1), 0x70);  // the whole bar row was cleared
    menu->HighlightedMenu = 2;
    menu->DrawMenuBar();
    EXPECT_EQ(attr(12), 0x07);  // the highlighted title
}

TEST_F(MenuBarTest, ZonesForTitlesAndTheShownItemsOfTheOpenMenu) {
    LoadSample();
    menu->HighlightedMenu = 2;
    menu->NumberItems();
    menu->ItemPosition = 1;
    ui::HotZoneList zones;
    // A zone from before, which AddMenuZones has to drop: the size below is 6, not 7.
    zones.Add(ui::HotZone::Init(1, 1, 1, 1, 'x', 0));
    menu->AddMenuZones(zones, true);
    ASSERT_EQ(zones.Size(), 6u);               // three titles, three shown items
    EXPECT_EQ(zones.NewestFirst(0).Left, 61);  // Gamma came last
    // Zones are added in entry order, the open menu's items straight after its title. Newest first
    // that gives Gamma, menu 2's three items from the last to the first, Beta and Alpha.
    const ui::HotZone& last = zones.NewestFirst(1);
    EXPECT_EQ(last.Left, 12);
    // An item's zone covers 20 columns, 12 to 31, however short its text; a title's covers just
    // its letters, 12 to 15 for Beta.
    EXPECT_EQ(last.Right, 31);
    EXPECT_EQ(last.Top, 5);  // row 1 + 1 + item row 3
    EXPECT_EQ(last.KeyChar, 0x8E);
    const ui::HotZone& beta = zones.NewestFirst(4);
    EXPECT_EQ(beta.Left, 12);
    EXPECT_EQ(beta.Right, 15);
    // The zone carries the title's own shortcut, the scan code that opens menu 2 in the key tests.
    EXPECT_EQ(beta.KeyScan, 48);
}

}  // namespace
}  // namespace etacs::menu::testing
