#include "menu/MenuBar.h"

#include <algorithm>
#include <utility>

#include "defs/DefinitionFile.h"
#include "defs/MenuList.h"
#include "defs/MenuRules.h"
#include "platform/Chars.h"
#include "platform/DosFile.h"

namespace etacs::menu {

namespace {
constexpr std::array<std::uint8_t, 11> kColourValues = {7, 0, 4, 7, 0, 3, 0, 4, 7, 0, 15};
constexpr std::array<std::uint8_t, 11> kMonoValues = {0, 7, 15, 0, 7, 0, 7, 15, 0, 7, 7};
// Width of a box's interior: the title's column and the 19 after it.
constexpr int kBoxInterior = 20;

MenuEntry EntryOf(const defs::MenuRecord& r) {
    MenuEntry e;
    e.HotKeyChar = r.hot_key_char;
    e.HotKeyScan = r.hot_key_scan;
    e.Column = r.column;
    e.Row = r.row;
    e.Kind = r.kind;
    e.Number = r.number;
    e.Text = r.Text();
    e.HotLetter = r.hot_letter;
    e.Position = r.position;
    return e;
}

using platform::chars::ToByte;
}  // namespace

std::array<std::uint8_t, 11> MenuColors = kColourValues;

void StartMenuColors(bool mono_colors) {
    MenuColors = mono_colors ? kMonoValues : kColourValues;
}

MenuBar::MenuBar(serial::UartDriver& driver, ui::Display& display)
    : PhoneProtocol(driver), Input(ui::SystemInput), display_(display), screen_(display.Screen()) {}

void MenuBar::TakeRecord(const defs::MenuRecord& r) {
    Entries.push_back(EntryOf(r));
    if (r.IsTitle()) ++TitleCount;
}

std::uint16_t MenuBar::LoadMenuFile(const std::string& file_name) {
    if (!Entries.empty()) return kAlreadyLoaded;
    std::vector<defs::MenuRecord> read;
    const int result = platform::ReadFixedRecords<defs::kMenuRecordSize>(
        file_name, [&](std::span<const std::uint8_t, defs::kMenuRecordSize> bytes) {
            read.push_back(defs::DecodeMenuRecord(bytes));
        });
    // Each record goes in front of those read before it.
    for (auto r = read.rbegin(); r != read.rend(); ++r) TakeRecord(*r);
    return static_cast<std::uint16_t>(result);
}

std::string MenuBar::LoadMenuDefinition(const std::string& file_name) {
    const defs::DefinitionFileRead file = defs::ReadDefinitionFile(file_name);
    if (!file.refusal.empty()) return file.refusal;
    const defs::MenuFileRead read = defs::ReadMenuFile(file.bytes);
    if (HasErrors(read.found)) return defs::ProgramRefusal(read.found, {});
    const std::string refusal =
        defs::ProgramRefusal(defs::CheckMenuRules(read.list), defs::NameMenuEntries(read.list));
    if (!refusal.empty()) return refusal;
    for (const defs::MenuRecord& r : read.list) TakeRecord(r);
    return {};
}

const MenuEntry* MenuBar::FindEntry(std::uint16_t menu, std::uint16_t position) const {
    auto it = std::find_if(Entries.begin(), Entries.end(), [menu](const MenuEntry& e) {
        return e.IsTitle() && e.MenuNumber() == menu;
    });
    if (it == Entries.end()) return nullptr;
    if (position == 0) return &*it;
    const std::span<const MenuEntry> items = ItemsOf(&*it);
    for (const MenuEntry& e : items)
        if (e.Shown() && e.Position == position) return &e;
    // Not among the items: the entry after them, the next menu's title.
    const std::size_t after = IndexOf(&*it) + 1 + items.size();
    return after < Entries.size() ? &Entries[after] : nullptr;
}

std::size_t MenuBar::IndexOf(const MenuEntry* e) const {
    return static_cast<std::size_t>(e - Entries.data());
}

std::span<const MenuEntry> MenuBar::ItemsOf(const MenuEntry* title) const {
    const std::size_t first = IndexOf(title) + 1;
    std::size_t end = first;
    while (end < Entries.size() && Entries[end].IsItem()) ++end;
    return std::span<const MenuEntry>(Entries).subspan(first, end - first);
}

std::span<MenuEntry> MenuBar::ItemsOf(const MenuEntry* title) {
    const std::span<const MenuEntry> items = std::as_const(*this).ItemsOf(title);
    return {Entries.data() + IndexOf(items.data()), items.size()};
}

MenuEntry* MenuBar::Mutable(const MenuEntry* e) {
    return e ? &Entries[IndexOf(e)] : nullptr;
}

void MenuBar::NumberItems() {
    ItemCount = 0;
    const MenuEntry* title = HighlightedTitle();
    if (!title) return;
    for (MenuEntry& item : ItemsOf(title)) {
        if (!item.Shown()) continue;
        ++ItemCount;
        item.Position = static_cast<std::uint8_t>(ItemCount);
        item.Row = ItemCount;
    }
}

void MenuBar::RememberPosition() {
    if (MenuEntry* title = Mutable(HighlightedTitle()))
        title->Number =
            static_cast<std::uint16_t>((title->Number & 0xFF) | (ItemPosition & 0xFF) << 8);
}

std::uint16_t MenuBar::RememberedPosition() const {
    const MenuEntry* title = HighlightedTitle();
    return title ? static_cast<std::uint16_t>(title->Number >> 8) : 0;
}

void MenuBar::TakeRememberedPosition() {
    ItemPosition = RememberedPosition();
    if (ItemPosition == 0) ItemPosition = 1;
}

std::string MenuBar::ItemText(std::uint16_t menu, std::uint16_t item) const {
    const MenuEntry* title = FindEntry(menu, 0);
    if (!title || item == 0) return {};
    for (const MenuEntry& e : ItemsOf(title))
        if (e.Shown() && e.Number == item) return e.Text;
    return {};
}

std::string MenuBar::CurrentItemText() const {
    return ItemText(CurrentMenu, CurrentItem);
}

// Characters equal to the hot letter in the hot colour, the others in text.
// The console moves the cursor on after a character in the text area's
// last column: to the next row, or on the bottom row by scrolling the area.
// A text that reaches that column gets its last character put into the
// cell instead, so the box around it stays as it is. True when the text
// filled its row up to the last column: there is nothing left to clear.
bool MenuBar::DrawHotText(const MenuEntry& e, std::uint8_t text, std::uint8_t hot) {
    const int last = screen_.TextArea().right;
    bool full = false;
    for (char c : e.Text) {
        const auto ch = static_cast<std::uint8_t>(c);
        screen_.TextColor(MenuColors[ch == e.HotLetter ? hot : text]);
        if (screen_.CursorColumn() < last) {
            screen_.Write(ch);
            continue;
        }
        screen_.PutCell(screen_.CursorColumn(), screen_.CursorRow(), {ch, screen_.TextAttr()});
        full = true;
        break;
    }
    screen_.TextColor(MenuColors[text]);
    return full;
}

void MenuBar::DrawTitle(const MenuEntry& e) {
    screen_.GotoXY(e.Column, e.Row);
    screen_.TextColor(MenuColors[colour::kBarText]);
    screen_.TextBackground(MenuColors[colour::kBarBack]);
    DrawHotText(e, colour::kBarText, colour::kBarHot);
}

void MenuBar::DrawSelectedTitle(const MenuEntry& e) {
    screen_.GotoXY(e.Column, e.Row);
    screen_.TextBackground(MenuColors[colour::kTitleBack]);
    DrawHotText(e, colour::kTitleText, colour::kTitleText);
    screen_.TextColor(MenuColors[colour::kBarText]);
    screen_.TextBackground(MenuColors[colour::kBarBack]);
}

void MenuBar::DrawItem(const MenuEntry& e) {
    screen_.GotoXY(e.Column, e.Row);
    screen_.TextBackground(MenuColors[colour::kBoxBack]);
    if (!DrawHotText(e, colour::kBoxText, colour::kBoxHot)) screen_.ClrEol();
}

void MenuBar::DrawSelectedItem(const MenuEntry& e) {
    screen_.GotoXY(e.Column, e.Row);
    screen_.TextBackground(MenuColors[colour::kItemBack]);
    // The highlight reaches the box's right edge.
    if (!DrawHotText(e, colour::kItemText, colour::kItemText)) screen_.ClrEol();
    screen_.TextColor(MenuColors[colour::kBoxText]);
    screen_.TextBackground(MenuColors[colour::kBoxBack]);
}

void MenuBar::DrawMenuBar() {
    screen_.GotoXY(1, 1);
    screen_.TextBackground(MenuColors[colour::kBarBack]);
    screen_.TextColor(MenuColors[colour::kBarText]);
    if (ClearBarPending) {
        screen_.ClrEol();
        ClearBarPending = false;
    }
    for (const MenuEntry& e : Entries) {
        if (!e.IsTitle() || !e.Shown()) continue;
        if (e.MenuNumber() == HighlightedMenu) {
            DrawSelectedTitle(e);
        } else {
            DrawTitle(e);
        }
    }
}

void MenuBar::OpenPullDown() {
    const MenuEntry* title = HighlightedTitle();
    if (!title) return;
    NumberItems();
    // The interior starts at the title's column, 20 wide, a row per item.
    // A title placed off the screen still gets a box that fits on it.
    const int left = std::clamp(static_cast<int>(title->Column) - 1, 1, 79);
    const int top = std::clamp(static_cast<int>(title->Row) + 1, 1, 24);
    PullDownWindow.Left = ToByte(left);
    PullDownWindow.Top = ToByte(top);
    PullDownWindow.Right = ToByte(std::min(left + kBoxInterior + 1, 80));
    PullDownWindow.Bottom = ToByte(std::min(top + ItemCount + 1, 25));
    PullDownWindow.Title.clear();
    PullDownWindow.FrameColor = MenuColors[colour::kBoxFrame];
    PullDownWindow.TitleColor = 0;
    PullDownWindow.TextColor = MenuColors[colour::kBoxText];
    PullDownWindow.BackColor = MenuColors[colour::kBoxBack];
    if (ItemCount == 0) return;
    {
        const ui::PointerHidden pointer(Input);
        display_.OpenBoxWindow(PullDownWindow);
    }
    DrawPullDownItems();
    PullDownOpen = true;
}

void MenuBar::DrawPullDownItems() {
    const MenuEntry* title = HighlightedTitle();
    if (!title) return;
    const std::span<const MenuEntry> items = ItemsOf(title);
    if (ItemPosition > ItemCount) {
        ItemPosition = ItemCount;
        RememberPosition();
    }
    const MenuEntry* selected = nullptr;
    if (!SelectedItem) {
        const ui::PointerHidden pointer(Input);
        for (const MenuEntry& e : items) {
            if (!e.Shown()) continue;
            if (e.Position == ItemPosition) {
                DrawSelectedItem(e);
                selected = &e;
            } else {
                DrawItem(e);
            }
        }
    } else if (SelectedItem->Shown()) {
        for (const MenuEntry& e : items)
            if (e.Shown() && e.Position == ItemPosition) {
                selected = &e;
                break;
            }
        // Only the two rows that change are drawn again.
        if (selected && selected != SelectedItem) {
            const ui::PointerHidden pointer(Input);
            DrawItem(*SelectedItem);
            DrawSelectedItem(*selected);
        }
    }
    SelectedItem = selected;
}

void MenuBar::ClosePullDown() {
    {
        const ui::PointerHidden pointer(Input);
        display_.CloseWindow(PullDownWindow);
    }
    PullDownOpen = false;
}

void MenuBar::AddMenuZones(ui::HotZoneList& zones, bool create) const {
    if (create) zones.Init();
    const MenuEntry* title = HighlightedTitle();
    std::uint16_t shown = 0;
    for (const MenuEntry& e : Entries) {
        if (e.IsTitle() && e.Shown()) {
            if (!e.Text.empty())
                zones.Add(ui::HotZone::Init(
                    e.Column, e.Row, static_cast<std::uint16_t>(e.Column + e.Text.size() - 1),
                    e.Row, e.HotKeyChar, e.HotKeyScan));
            ++shown;
        } else if (shown == HighlightedMenu && ItemPosition != 0 && e.IsItem() && e.Shown() &&
                   title) {
            const auto row = static_cast<std::uint16_t>(title->Row + 1 + e.Row);
            zones.Add(ui::HotZone::Init(
                title->Column, row, static_cast<std::uint16_t>(title->Column + kBoxInterior - 1),
                row, e.HotLetter, 0));
        }
    }
}

}  // namespace etacs::menu
