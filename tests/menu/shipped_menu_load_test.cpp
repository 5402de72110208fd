// The menu the build ships, as the program loads it.

#include <gtest/gtest.h>

#include <set>

#include "MenuFixture.h"

namespace etacs::menu::testing {
namespace {

class ShippedMenuTest : public MenuFixture {};

TEST_F(ShippedMenuTest, LoadsWithTheItemsTheMainLoopDispatchesOn) {
    ASSERT_EQ(menu->LoadMenuFile(ETACS_SHIPPED_MENU), 0);
    EXPECT_EQ(menu->TitleCount, 5);
    // The item numbers wanted in each menu, with menu m at index m - 1. They are compared as sets,
    // so the order on screen does not matter.
    const std::vector<std::set<std::uint16_t>> wanted = {
        {1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6}, {1, 2, 3}, {1, 2}};
    // Shared by titles and items across the menus, so a shortcut used in two different menus is
    // caught too.
    std::set<std::pair<std::uint8_t, std::uint8_t>> shortcuts;
    for (std::uint16_t m = 1; m <= wanted.size(); ++m) {
        const MenuEntry* title = menu->FindEntry(m, 0);
        ASSERT_NE(title, nullptr) << "menu " << m;
        EXPECT_EQ(title->Row, 1);
        // The hot letter is coloured by exact character, so one missing from the title in that
        // very case would not be marked.
        EXPECT_NE(title->Text.find(static_cast<char>(title->HotLetter)), std::string::npos);
        EXPECT_TRUE(shortcuts.insert({title->HotKeyChar, title->HotKeyScan}).second);
        menu->HighlightedMenu = m;
        menu->NumberItems();
        std::set<std::uint16_t> items;
        // Stops at ItemCount, since a position past the last item finds the next title instead.
        for (std::uint16_t p = 1; p <= menu->ItemCount; ++p) {
            const MenuEntry* item = menu->FindEntry(m, p);
            ASSERT_TRUE(item && item->IsItem());
            items.insert(item->Number);
            // Column counts from 1: a text of 20 characters at column 1 ends at 1 + 20 - 1 = 20
            // and still fits.
            EXPECT_LE(item->Column + item->Text.size() - 1, 20u) << item->Text;
            EXPECT_TRUE(shortcuts.insert({item->HotKeyChar, item->HotKeyScan}).second)
                << "shortcut of " << item->Text << " used twice";
        }
        EXPECT_EQ(items, wanted[m - 1]) << "menu " << m;
    }
}

TEST_F(ShippedMenuTest, TheExitEntryIsReachedByItsShortcut) {
    ASSERT_EQ(menu->LoadMenuFile(ETACS_SHIPPED_MENU), 0);
    const MenuEntry* exit = nullptr;
    menu->HighlightedMenu = 2;
    menu->NumberItems();
    // Searches by item number, because the position depends on which items before it are hidden.
    for (std::uint16_t p = 1; p <= menu->ItemCount; ++p)
        if (menu->FindEntry(2, p)->Number == 10) exit = menu->FindEntry(2, p);
    ASSERT_NE(exit, nullptr);
    // Copies, because HandleMenuKey writes its answer back into them.
    std::uint8_t ch = exit->HotKeyChar, scan = exit->HotKeyScan;
    EXPECT_TRUE(menu->HandleMenuKey(ch, scan, false));
    EXPECT_EQ(menu->CurrentMenu, 2);
    EXPECT_EQ(menu->CurrentItem, 10);
}

}  // namespace
}  // namespace etacs::menu::testing
