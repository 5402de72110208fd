// The editor's keys: one field edited until the cursor leaves it, and the
// page run until Esc or a choice elsewhere.

#include "editor/FieldEditor.h"
#include "platform/Chars.h"
#include "platform/Keyboard.h"

namespace etacs::editor {

namespace {
using platform::chars::kBackspace;
using platform::chars::kBell;
using platform::chars::kEnter;
using platform::chars::kEsc;
using platform::chars::kTab;
}  // namespace

// The value inverted on the window's colours (the background's bits flipped:
// white on brown becomes white on blue); black on light grey on a
// monochrome screen.
std::uint8_t FieldEditor::HighlightAttr(std::uint8_t normal) const {
    return display_.MonoColors ? platform::colour::kInverse
                               : static_cast<std::uint8_t>(normal ^ platform::colour::kInverse);
}

void FieldEditor::DrawValueIn(const EditorField& f, std::uint8_t attr) {
    const std::uint8_t before = screen_.TextAttr();
    screen_.SetTextAttr(attr);
    DrawValue(f);
    screen_.SetTextAttr(before);
}

// True when the cursor left the field.
bool FieldEditor::ApplyExtendedKey(EditorField& f, std::uint8_t scan, int& pos) {
    const int last = static_cast<int>(f.Length) - 1;
    switch (scan) {
    case platform::scan::Home:
        pos = 0;
        return false;
    case platform::scan::End:
        pos = std::max(last, 0);
        return false;
    case platform::scan::Left:
        if (pos > 0) {
            --pos;
            return false;
        }
        PreviousField(f);
        return true;
    case platform::scan::Right:
        if (pos < last) {
            ++pos;
            return false;
        }
        NextField(f);
        return true;
    case platform::scan::Up:
    case platform::scan::PgUp:
    case platform::scan::ShiftTab:
        PreviousField(f);
        return true;
    case platform::scan::Down:
    case platform::scan::PgDn:
        NextField(f);
        return true;
    default:
        return false;
    }
}

bool FieldEditor::ApplyKey(EditorField& f, std::uint8_t ch, int& pos, std::uint8_t normal) {
    if (ch == kBackspace) return ApplyExtendedKey(f, platform::scan::Left, pos);
    if (ch == kTab || ch == kEnter) {
        NextField(f);
        return true;
    }
    if (ch == kEsc) {
        CurrentField = 0;
        Input->HideMousePointer();
        DrawValue(f);
        return true;
    }
    const std::optional<std::uint8_t> typed = defs::TypedChar(ch);
    if (!typed) return false;
    const std::uint8_t c = *typed;
    if (!defs::InSet(f.Chars, c)) {
        screen_.Write(kBell);
        return false;
    }
    StoreChar(f, static_cast<std::uint8_t>(pos), c);
    if (DataEdited) DataEdited();
    // Echoed even where nothing is stored (an unbound field).
    {
        const ui::PointerHidden pointer(Input);
        screen_.SetTextAttr(HighlightAttr(normal));
        screen_.Write(c);
    }
    screen_.SetTextAttr(normal);
    if (pos < static_cast<int>(f.Length) - 1) {
        ++pos;
        return false;
    }
    NextField(f);
    return true;
}

void FieldEditor::EditField(EditorField* f, const ui::HotZoneList& zones) {
    if (!f) return;
    const std::uint8_t normal = screen_.TextAttr();
    const std::uint16_t editing = CurrentField;
    DrawValueIn(*f, HighlightAttr(normal));
    Input->ShowMousePointer();
    int pos = 0;
    for (;;) {
        screen_.GotoXY(ValueColumn(*f) + pos, f->Row);
        std::uint8_t ch = ui::kNothing;
        std::uint8_t scan = ui::kNothing;
        WaitForInput(ch, scan, zones);
        SelectFieldByKey(ch, scan);
        // A menu shortcut or a click on a bar title has chosen elsewhere;
        // a click on another field's value has moved the cursor there.
        if (HandleMenuKey(ch, scan, false) || CurrentField != editing) break;
        const bool left_field =
            ch == 0 ? ApplyExtendedKey(*f, scan, pos) : scan == 0 && ApplyKey(*f, ch, pos, normal);
        if (left_field) return;
    }
    Input->HideMousePointer();
    DrawValue(*f);
}

void FieldEditor::RunEditor() {
    ClickFields.clear();
    const std::uint16_t menu = CurrentMenu;
    const std::uint16_t item = CurrentItem;
    Input->HideTextCursor();
    OpenEditorWindow();
    DrawPage();
    Input->ShowTextCursor();
    ui::HotZoneList zones;
    AddMenuZones(zones, true);
    AddFieldZones(zones);
    // A number that no field carries ends the page instead of waiting for
    // a key that can never come.
    do {
        EditField(FindCurrentField(), zones);
    } while (CurrentMenu == menu && CurrentItem == item && CurrentField != 0 &&
             FindCurrentField() != nullptr);
    zones.Done();
    // A page without shown fields opened no window; another one is not ours.
    if (FieldCount > 0) CloseEditorWindow();
    ClickFields.clear();
}

}  // namespace etacs::editor
