// The interactive side of the menu bar: keys and clicks applied to it, and
// the loop that runs it until a choice is made.

#include "menu/MenuBar.h"
#include "platform/Chars.h"
#include "platform/Cp437.h"
#include "platform/Keyboard.h"

namespace etacs::menu {

namespace {
using platform::chars::kBackspace;
using platform::chars::kEnter;
using platform::chars::kEsc;
using platform::chars::kTab;
}  // namespace

// The shortcut or hot-letter rule for one shown entry; true when it matched
// (the walk then stops).
bool MenuBar::MatchEntry(MenuEntry& e, std::uint16_t titles, std::uint8_t& ch, std::uint8_t& scan,
                         bool bar_mode) {
    if (e.HotKeyChar == ch && e.HotKeyScan == scan) {
        if (ItemPosition != 0) RememberPosition();
        if (e.IsTitle()) {
            HighlightedMenu = e.MenuNumber();
            if (bar_mode) {
                TakeRememberedPosition();
            } else {
                CurrentMenu = HighlightedMenu;
                CurrentItem = 0;
                ItemPosition = 0;
            }
        } else {
            HighlightedMenu = titles;
            ItemPosition = e.Position;
            if (!bar_mode) {
                CurrentMenu = HighlightedMenu;
                CurrentItem = e.Number;
            }
            ch = kEnter;
            scan = 0;
        }
        return true;
    }
    if (!bar_mode || scan != 0 || platform::UpCaseNordic(ch) != e.HotLetter) return false;
    // No box: letters pick titles. A box: letters pick that menu's items.
    const bool title_letter = ItemPosition == 0 && e.IsTitle();
    const bool in_open_menu = titles == HighlightedMenu && ItemPosition != 0;
    if (!title_letter && !in_open_menu) return false;
    if (ItemPosition != 0) RememberPosition();
    if (title_letter) {
        HighlightedMenu = e.MenuNumber();
        TakeRememberedPosition();
    } else if (e.IsItem()) {
        HighlightedMenu = titles;
        ItemPosition = e.Position;
        ch = kEnter;
        scan = 0;
    }
    return true;
}

void MenuBar::MoveToMenu(int step) {
    if (ItemPosition != 0) RememberPosition();
    if (step < 0) {
        HighlightedMenu = HighlightedMenu <= 1 ? TitleCount : HighlightedMenu - 1;
    } else {
        HighlightedMenu = HighlightedMenu >= TitleCount ? 1 : HighlightedMenu + 1;
    }
    if (ItemPosition != 0) TakeRememberedPosition();
}

void MenuBar::Navigate(std::uint8_t& ch, std::uint8_t scan, bool& handled) {
    if (ch == kEnter) {
        handled = true;
        // Enter on the bar opens the box at its first item; it chooses nothing.
        if (ItemPosition == 0) {
            ItemPosition = 1;
            ch = ui::kNothing;
        }
        return;
    }
    if (ch == kBackspace || ch == kTab || ch == kEsc) {
        handled = true;
        RememberPosition();
        ItemPosition = 0;
        return;
    }
    if (ch != 0) return;
    switch (scan) {
    case platform::scan::Left:
        handled = true;
        MoveToMenu(-1);
        break;
    case platform::scan::Right:
        handled = true;
        MoveToMenu(+1);
        break;
    case platform::scan::Down:
        handled = true;
        if (ItemPosition < ItemCount) ++ItemPosition;
        break;
    case platform::scan::Up:
        handled = true;
        if (ItemPosition != 0 && --ItemPosition == 0) RememberPosition();
        break;
    case platform::scan::Home:
    case platform::scan::PgUp:
    case platform::scan::End:
    case platform::scan::PgDn:
        handled = true;
        RememberPosition();
        ItemPosition = 0;
        break;
    default:
        break;
    }
}

bool MenuBar::HandleMenuKey(std::uint8_t& ch, std::uint8_t& scan, bool bar_mode) {
    bool handled = false;
    std::uint16_t titles = 0;
    for (MenuEntry& e : Entries) {
        if (e.IsTitle()) ++titles;
        if (!e.Shown()) continue;
        if (MatchEntry(e, titles, ch, scan, bar_mode)) {
            handled = true;
            break;
        }
    }
    if (bar_mode) Navigate(ch, scan, handled);
    return handled;
}

void MenuBar::WaitForInput(std::uint8_t& ch, std::uint8_t& scan, const ui::HotZoneList& zones) {
    ui::WaitUntil([&] { return Input->PollInput(ch, scan, zones); }, DrainStep());
}

void MenuBar::RunMenu() {
    HighlightedMenu = kNoMenu;
    DrawMenuBar();
    HighlightedMenu = CurrentMenu;
    TakeRememberedPosition();
    PullDownOpen = false;
    Input->HideTextCursor();
    Input->ShowMousePointer();
    ui::HotZoneList zones;
    std::uint8_t ch = ui::kNothing;
    std::uint8_t scan = ui::kNothing;
    for (;;) {
        if (!PullDownOpen || CurrentMenu != HighlightedMenu) {
            {
                const ui::PointerHidden pointer(Input);
                DrawMenuBar();
            }
            // While the menu runs, CurrentMenu is the menu of the last pass.
            CurrentMenu = HighlightedMenu;
            NumberItems();
            AddMenuZones(zones, true);
        }
        if (ItemPosition != 0 && !PullDownOpen) {
            OpenPullDown();
        } else if (PullDownOpen) {
            DrawPullDownItems();
        }
        do {
            WaitForInput(ch, scan, zones);
        } while (!HandleMenuKey(ch, scan, true));
        if (PullDownOpen && ((ch == kEnter && !Input->MouseButtonDown()) || ItemPosition == 0 ||
                             CurrentMenu != HighlightedMenu)) {
            zones.Done();
            ClosePullDown();
            SelectedItem = nullptr;
        } else if (!PullDownOpen || CurrentMenu != HighlightedMenu) {
            zones.Done();
        }
        // A choice is an Enter handled while no button is held.
        if (ch == kEnter && ItemPosition != 0 && !PullDownOpen && !Input->MouseButtonDown()) break;
    }
    EndChoice();
}

void MenuBar::EndChoice() {
    Input->HideMousePointer();
    const MenuEntry* entry = FindEntry(HighlightedMenu, ItemPosition);
    ItemPosition = 0;
    CurrentMenu = HighlightedMenu;
    // A menu without shown items has no item to report: 0 asks for the
    // menu again.
    CurrentItem = entry ? entry->Number : 0;
    HighlightedMenu = kNoMenu;
    DrawMenuBar();
    HighlightedMenu = CurrentMenu;
    Input->ShowTextCursor();
}

}  // namespace etacs::menu
