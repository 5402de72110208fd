#include "editor/FieldEditor.h"

#include <algorithm>
#include <utility>

#include "defs/DefinitionFile.h"
#include "defs/EditorList.h"
#include "defs/EditorRules.h"
#include "platform/Chars.h"
#include "platform/DosFile.h"

namespace etacs::editor {

namespace {

EditorField FieldOf(const defs::EditorRecord& r) {
    EditorField f;
    f.HotKeyChar = r.hot_key_char;
    f.HotKeyScan = r.hot_key_scan;
    f.Column = r.column;
    f.Row = r.row;
    f.Label = r.Label();
    f.Area = r.area;
    f.Address = r.address;
    f.Length = r.length;
    f.Chars = r.char_set;
    f.NoClick = r.no_click;
    f.Number = r.number;
    f.Page = r.page;
    f.Kind = defs::KindOf(r.char_set);
    return f;
}

std::string Trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

using platform::chars::ToByte;
}  // namespace

FieldEditor::FieldEditor(serial::UartDriver& driver, ui::Display& display)
    : MenuBar(driver, display), display_(display), screen_(display.Screen()) {}

std::uint16_t FieldEditor::LoadEditorFile(const std::string& file_name) {
    if (!Fields.empty()) return kAlreadyLoaded;
    defs::EditorList read;
    const int result = platform::ReadFixedRecords<defs::kEditorRecordSize>(
        file_name, [&](std::span<const std::uint8_t, defs::kEditorRecordSize> bytes) {
            read.push_back(defs::DecodeEditorRecord(bytes));
        });
    // Each record goes in front of those read before it.
    Records.assign(read.rbegin(), read.rend());
    for (const defs::EditorRecord& r : Records) Fields.push_back(FieldOf(r));
    return static_cast<std::uint16_t>(result);
}

std::string FieldEditor::LoadEditorDefinition(const std::string& file_name) {
    const defs::DefinitionFileRead file = defs::ReadDefinitionFile(file_name);
    if (!file.refusal.empty()) return file.refusal;
    const defs::EditorFileRead read = defs::ReadEditorFile(file.bytes);
    if (HasErrors(read.found)) return defs::ProgramRefusal(read.found, {});
    const std::string refusal =
        defs::ProgramRefusal(defs::CheckEditorRules({read.list, defs::PagesOfList(read.list)}),
                             defs::NameEditorEntries(read.list));
    if (!refusal.empty()) return refusal;
    Records = read.list;
    for (const defs::EditorRecord& r : Records) Fields.push_back(FieldOf(r));
    return {};
}

void FieldEditor::DrawLabel(const EditorField& f) {
    screen_.GotoXY(f.Column, f.Row);
    screen_.Write(f.Label);
}

void FieldEditor::DrawValue(const EditorField& f) {
    if (!f.Data || !f.Kind) return;
    screen_.GotoXY(ValueColumn(f), f.Row);
    const std::span<const std::uint8_t> bytes(f.Data, defs::BytesCovered(*f.Kind, f.Length));
    // Character by character: a value's text is glyphs, never commands.
    for (char c : defs::ShownValue(*f.Kind, bytes)) screen_.Write(static_cast<std::uint8_t>(c));
}

void FieldEditor::StoreChar(EditorField& f, std::uint8_t pos, std::uint8_t c) {
    if (!f.Data || !f.Kind) return;
    defs::StoreTypedChar(*f.Kind, f.Length, {f.Data, defs::BytesCovered(*f.Kind, f.Length)}, pos,
                         c);
}

void FieldEditor::OpenEditorWindow() {
    CurrentField = 1;
    FieldCount = 0;
    int widest = 0;
    int lowest = 0;
    for (const EditorField& f : Fields) {
        if (!OnPage(f) || !f.Shown()) continue;
        widest = std::max(widest, static_cast<int>(f.Column + f.Label.size() + f.Length));
        lowest = std::max(lowest, static_cast<int>(f.Row));
        ++FieldCount;
    }
    if (lowest == 0) return;
    // Centred on the screen: widest + 3 interior columns, lowest rows. A
    // page too large for the screen is kept on it.
    const int left = std::clamp((76 - widest) / 2, 1, 78);
    const int top = std::clamp((25 - lowest) / 2, 1, 24);
    EditorWindow.Left = ToByte(left);
    EditorWindow.Top = ToByte(top);
    EditorWindow.Right = ToByte(std::min(left + widest + 4, 80));
    EditorWindow.Bottom = ToByte(std::min(top + lowest + 1, 25));
    std::string title(1, ' ');
    title += Trim(CurrentItemText());
    title += ' ';
    EditorWindow.Title = std::move(title);
    namespace colour = platform::colour;
    EditorWindow.FrameColor = colour::kWhite;
    EditorWindow.TitleColor = colour::kYellow;
    EditorWindow.TextColor = colour::kWhite;
    EditorWindow.BackColor = colour::kBrown;
    display_.OpenFrameWindow(EditorWindow);
}

void FieldEditor::CloseEditorWindow() {
    display_.CloseWindow(EditorWindow);
}

void FieldEditor::DrawPage() {
    for (const EditorField& f : Fields) {
        if (!OnPage(f) || !f.Shown()) continue;
        DrawLabel(f);
        DrawValue(f);
    }
}

// One pass over the fields: the zones and the click list only ever grow at
// their ends, so a page of any size costs its fields once.
void FieldEditor::AddFieldZones(ui::HotZoneList& zones) {
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const EditorField& f = Fields[i];
        // A field that is not shown has nothing on the screen to click.
        if (!OnPage(f) || f.NoClick != 0 || !f.Shown()) continue;
        const auto left = static_cast<std::uint16_t>(EditorWindow.Left + ValueColumn(f));
        const auto row = static_cast<std::uint16_t>(EditorWindow.Top + f.Row);
        if (f.Length > 0)
            zones.Add(ui::HotZone::Init(left, row, static_cast<std::uint16_t>(left + f.Length - 1),
                                        row, f.HotKeyChar, f.HotKeyScan));
        ClickFields.push_back(i);
    }
}

bool FieldEditor::SelectFieldByKey(std::uint8_t ch, std::uint8_t scan) {
    // Newest first, as the zones are searched: of two fields with one key,
    // the later one is the one its zone lies over.
    for (auto i = ClickFields.rbegin(); i != ClickFields.rend(); ++i) {
        if (*i >= Fields.size()) continue;
        const EditorField& f = Fields[*i];
        if (OnPage(f) && f.HotKeyChar == ch && f.HotKeyScan == scan) {
            CurrentField = f.Number;
            return true;
        }
    }
    return false;
}

EditorField* FieldEditor::FindCurrentField() {
    for (EditorField& f : Fields)
        if (OnPage(f) && f.Number == CurrentField) return &f;
    return nullptr;
}

void FieldEditor::PreviousField(EditorField& f) {
    CurrentField = CurrentField <= 1 ? FieldCount : static_cast<std::uint16_t>(CurrentField - 1);
    Input->HideMousePointer();
    DrawValue(f);
}

void FieldEditor::NextField(EditorField& f) {
    CurrentField = CurrentField >= FieldCount ? 1 : static_cast<std::uint16_t>(CurrentField + 1);
    Input->HideMousePointer();
    DrawValue(f);
}

}  // namespace etacs::editor
