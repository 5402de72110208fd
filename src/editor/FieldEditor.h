#pragma once
// The field editor: pages of labelled fields over the data image, changed
// in place character by character. Pages are the items of menu 3; fields,
// labels, places and character sets come from the editor definition file.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "defs/EditorList.h"
#include "defs/EditorRecord.h"
#include "defs/FieldKind.h"
#include "menu/MenuBar.h"

namespace etacs::editor {

// LoadEditorFile: fields are already loaded.
inline constexpr std::uint16_t kAlreadyLoaded = 99;

struct EditorField {
    std::uint8_t HotKeyChar = 0;
    std::uint8_t HotKeyScan = 0;
    std::uint16_t Column = 0;
    std::uint16_t Row = 0;
    std::string Label;
    // The first bound byte; null: unbound (the label alone is shown).
    // Invariant: when bound, BytesCovered(*Kind, Length) bytes from Data lie
    // inside the image.
    std::uint8_t* Data = nullptr;
    std::uint8_t Area = 0;
    std::uint16_t Address = 0;
    std::uint8_t Length = 0;
    defs::CharSet Chars{};
    std::uint8_t NoClick = 0;
    std::uint8_t Number = 0;
    std::uint8_t Page = 0;
    // None: the set is none of the fourteen, and the field stays unbound.
    std::optional<defs::FieldKind> Kind;

    bool Shown() const { return Row != 0; }
};

class FieldEditor : public menu::MenuBar {
public:
    FieldEditor(serial::UartDriver& driver, ui::Display& display);

    // 0 loaded; 99 already loaded; otherwise the I/O result of the failed
    // open or read (100: the last record is cut short). The records are
    // taken as they are.
    std::uint16_t LoadEditorFile(const std::string& file_name);
    // The program's load: the file as LoadEditorFile takes it, but only
    // when the program can work with it (see ReadDefinitionFile and the
    // editor rules); otherwise nothing is loaded. Empty when loaded; else
    // why not, in words for the technician. Pre: nothing is loaded.
    std::string LoadEditorDefinition(const std::string& file_name);
    // Opens the page of CurrentItem, edits it, closes it. Returns on Esc
    // (CurrentField 0) or when a shortcut or a bar click chose elsewhere.
    void RunEditor();

    // Pre: data is null, or BytesCovered bytes from it are the field's own.
    static void Bind(EditorField& field, std::uint8_t* data) { field.Data = data; }

    std::uint16_t ValueColumn(const EditorField& f) const {
        return static_cast<std::uint16_t>(f.Column + f.Label.size() + 2);
    }
    void DrawLabel(const EditorField& f);
    // In the current text attribute, at the field's place.
    void DrawValue(const EditorField& f);
    void StoreChar(EditorField& f, std::uint8_t pos, std::uint8_t c);

    void OpenEditorWindow();
    void CloseEditorWindow();
    void DrawPage();
    void AddFieldZones(ui::HotZoneList& zones);
    bool SelectFieldByKey(std::uint8_t ch, std::uint8_t scan);
    EditorField* FindCurrentField();
    void PreviousField(EditorField& f);
    void NextField(EditorField& f);
    void EditField(EditorField* f, const ui::HotZoneList& zones);

    std::uint16_t CurrentField = 0;
    std::uint16_t FieldCount = 0;
    // In list order: the file's last record first.
    std::vector<EditorField> Fields;
    // The records Fields were made from, in the same order: what the
    // definition core tells fields and their bytes by.
    defs::EditorList Records;
    // The open page's clickable fields, as indices into Fields in list
    // order; a key picks the last of them that has it.
    std::vector<std::size_t> ClickFields;
    ui::FrameWindow EditorWindow;
    // Called after a typed character went into the image: where the status
    // line learns that the data may now differ from what was saved. Empty:
    // nothing is called.
    std::function<void()> DataEdited;

private:
    std::uint8_t HighlightAttr(std::uint8_t normal) const;
    void DrawValueIn(const EditorField& f, std::uint8_t attr);
    bool ApplyExtendedKey(EditorField& f, std::uint8_t scan, int& pos);
    bool ApplyKey(EditorField& f, std::uint8_t ch, int& pos, std::uint8_t normal);
    bool OnPage(const EditorField& f) const { return f.Page == CurrentItem; }

    ui::Display& display_;
    platform::Console& screen_;
};

}  // namespace etacs::editor
