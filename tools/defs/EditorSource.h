#pragma once
// The readable source of an editor file, in TOML, and its translation to
// and from the list of records. defs/README.md describes the format.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SourceWriter.h"
#include "editor/EditorList.h"
#include "menu/Diagnostics.h"
#include "menu/KeyCode.h"

namespace etacs::defs {

// What a source leaves out, it means: the shown fields of a page numbered
// 1, 2, 3 ... in the order written, each with a click key of its own, one
// position (a hexadecimal byte two, a word four), and its page's area.
namespace editor_default {

// No key gives an extended code this high, so a click key from here on is
// never typed by chance: the editor would take it for "go to that field",
// and the menus would see it first.
inline constexpr std::uint8_t kClickScanBase = 0xB0;

inline KeyCode ClickKey(std::uint8_t number) {
    if (number == 0 || number > 0xFF - kClickScanBase) return kNoKey;
    return {0, static_cast<std::uint8_t>(kClickScanBase + number)};
}

// shown_before: the fields of the same page shown before this one.
inline std::uint8_t Number(bool shown, std::size_t shown_before) {
    return shown ? static_cast<std::uint8_t>(shown_before + 1) : 0;
}

inline std::uint8_t Length(std::optional<editor::FieldKind> kind) {
    if (kind == editor::FieldKind::HexByte) return 2;
    if (kind == editor::FieldKind::HexWord) return 4;
    return 1;
}

}  // namespace editor_default

// Counts the shown fields of each page on the way through a list, for the
// numbers a source leaves out.
class ShownCounter {
public:
    // The number a field of this page gets by default; counts it.
    std::uint8_t DefaultNumber(std::uint8_t page, bool shown) {
        std::size_t& before = shown_[page];
        const std::uint8_t number = editor_default::Number(shown, before);
        if (shown) ++before;
        return number;
    }

private:
    std::map<std::uint8_t, std::size_t> shown_;
};

struct EditorSource {
    EditorDefinition definition;
    std::vector<int> lines;  // the source line of each entry
    bool unchecked = false;  // the source asks to be compiled without the rules
    Diagnostics found;       // what kept the source from being read
};

EditorSource ReadEditorSource(std::string_view text);

// True when text is TOML with page tables at its top.
bool IsEditorSourceText(std::string_view text);

// Post: ReadEditorSource of the result gives list again, record for record.
std::string WriteEditorSource(const EditorList& list, const SourceHeader& header);

}  // namespace etacs::defs
