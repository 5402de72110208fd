#pragma once
// The menu bar on screen row 1 and its pull-down boxes, driven entirely by
// the menu definition file. A choice is handed on as two numbers, the menu
// (CurrentMenu) and the item (CurrentItem).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "defs/MenuRecord.h"
#include "link/PhoneProtocol.h"
#include "ui/Display.h"
#include "ui/FrameWindow.h"
#include "ui/HotZone.h"
#include "ui/Input.h"

namespace etacs::menu {

// Colours of all menu drawing, by use; see MenuColour.
namespace colour {
inline constexpr std::size_t kBarBack = 0, kBarText = 1, kBarHot = 2, kTitleText = 3,
                             kTitleBack = 4, kBoxBack = 5, kBoxText = 6, kBoxHot = 7, kItemText = 8,
                             kItemBack = 9, kBoxFrame = 10;
}  // namespace colour

extern std::array<std::uint8_t, 11> MenuColors;
// The menu's start-up: colour values, or the monochrome ones.
void StartMenuColors(bool mono_colors);

// What HighlightedMenu holds while no title is highlighted.
inline constexpr std::uint16_t kNoMenu = 99;
// LoadMenuFile: a menu is already loaded.
inline constexpr std::uint16_t kAlreadyLoaded = 99;

struct MenuEntry {
    std::uint8_t HotKeyChar = 0;
    std::uint8_t HotKeyScan = 0;
    std::uint16_t Column = 0;
    std::uint16_t Row = 0;
    std::uint8_t Kind = 0;
    // Title: low byte the menu number, high byte the remembered position.
    std::uint16_t Number = 0;
    std::string Text;
    std::uint8_t HotLetter = 0;
    std::uint8_t Position = 0;

    bool IsTitle() const { return Kind == static_cast<std::uint8_t>(defs::EntryKind::Title); }
    bool IsItem() const { return Kind == static_cast<std::uint8_t>(defs::EntryKind::Item); }
    bool Shown() const { return Position != 0; }
    std::uint8_t MenuNumber() const { return static_cast<std::uint8_t>(Number & 0xFF); }
};

class MenuBar : public link::PhoneProtocol {
public:
    // Pre: display and SystemInput outlive the menu.
    MenuBar(serial::UartDriver& driver, ui::Display& display);

    // 0 loaded; 99 already loaded, nothing read; otherwise the I/O result of
    // the failed open or read (100: the last record is cut short). Records
    // read before a failure stay loaded. The records are taken as they are.
    std::uint16_t LoadMenuFile(const std::string& file_name);
    // The program's load: the file as LoadMenuFile takes it, but only when
    // the program can work with it (see ReadDefinitionFile and the menu
    // rules); otherwise nothing is loaded. Empty when loaded; else why not,
    // in words for the technician. Pre: nothing is loaded.
    std::string LoadMenuDefinition(const std::string& file_name);

    // The title of menu (position 0), or its shown item at position; when
    // there is none, the entry the search stopped at (the next title, or
    // null after the last menu).
    const MenuEntry* FindEntry(std::uint16_t menu, std::uint16_t position) const;
    const MenuEntry* HighlightedTitle() const { return FindEntry(HighlightedMenu, 0); }
    // Gives the shown items of the highlighted menu the positions 1, 2, ...
    void NumberItems();
    void RememberPosition();
    std::uint16_t RememberedPosition() const;
    // Text of the shown item with that number in the menu, or empty.
    std::string ItemText(std::uint16_t menu, std::uint16_t item) const;
    // Text of the item that CurrentMenu and CurrentItem name, or empty.
    std::string CurrentItemText() const;

    void DrawTitle(const MenuEntry& e);
    void DrawSelectedTitle(const MenuEntry& e);
    void DrawItem(const MenuEntry& e);
    void DrawSelectedItem(const MenuEntry& e);

    // Pre: the text area is the whole screen.
    void DrawMenuBar();
    // Runs the bar and the boxes until a choice is made. Pre: no window open.
    void RunMenu();
    // Applies one key; see the shortcut, hot-letter and navigation rules.
    bool HandleMenuKey(std::uint8_t& ch, std::uint8_t& scan, bool bar_mode);
    void AddMenuZones(ui::HotZoneList& zones, bool create) const;

    std::uint16_t CurrentMenu = 0;
    std::uint16_t CurrentItem = 0;
    std::uint16_t HighlightedMenu = 0;
    // 1..ItemCount in the highlighted menu's box; 0: no box wanted.
    std::uint16_t ItemPosition = 0;
    std::uint16_t TitleCount = 0;
    std::uint16_t ItemCount = 0;
    // Drawn highlighted in the open box; null: the next refresh draws all.
    const MenuEntry* SelectedItem = nullptr;
    bool ClearBarPending = true;
    ui::InputDevice* Input = nullptr;
    // In list order: the file's last record first.
    std::vector<MenuEntry> Entries;
    bool PullDownOpen = false;
    ui::FrameWindow PullDownWindow;

protected:
    void OpenPullDown();
    void DrawPullDownItems();
    void ClosePullDown();
    // The idle loop of the bar and the editor: a key or a click, the
    // telephone's display drained while none comes. A button held from
    // before counts as it is: it drags a menu open.
    void WaitForInput(std::uint8_t& ch, std::uint8_t& scan, const ui::HotZoneList& zones);
    // That drain, the idle step of the boxes' waits (ui::FreshInput::Wait).
    ui::IdleStep DrainStep() {
        return [this] { Drain(); };
    }

private:
    void TakeRecord(const defs::MenuRecord& r);
    void TakeRememberedPosition();
    bool DrawHotText(const MenuEntry& e, std::uint8_t text, std::uint8_t hot);
    bool MatchEntry(MenuEntry& e, std::uint16_t titles, std::uint8_t& ch, std::uint8_t& scan,
                    bool bar_mode);
    void Navigate(std::uint8_t& ch, std::uint8_t scan, bool& handled);
    void MoveToMenu(int step);
    std::size_t IndexOf(const MenuEntry* e) const;
    // The items of a menu: the entries after its title, up to the next title.
    std::span<MenuEntry> ItemsOf(const MenuEntry* title);
    std::span<const MenuEntry> ItemsOf(const MenuEntry* title) const;
    MenuEntry* Mutable(const MenuEntry* e);
    void EndChoice();

    ui::Display& display_;
    platform::Console& screen_;
};

}  // namespace etacs::menu
