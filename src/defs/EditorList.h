#pragma once
// An editor definition as the program's loader holds it: the records in
// list order, which is the file's order reversed (the loader puts each
// record it reads in front of those before it). The sources are written in
// list order. The editor itself does not care for the order; the fields of
// a page are found by their page and number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "defs/Diagnostics.h"
#include "defs/EditorRecord.h"
#include "defs/FieldKind.h"
#include "defs/KeyCode.h"

namespace etacs::defs {

using EditorList = std::vector<EditorRecord>;

// A page table of a source, or a run of records of one page in a file. A
// page number may come more than once; its fields are those of all of them.
struct EditorPage {
    std::uint8_t number = 0;
    int line = 0;  // the source line of its table; 0 for a file
};

struct EditorDefinition {
    EditorList list;
    std::vector<EditorPage> pages;  // in the source's order
};

// Row 0: the field is neither drawn nor counted.
inline bool IsShownField(const EditorRecord& r) {
    return r.row != 0;
}

inline KeyCode ClickKeyOf(const EditorRecord& r) {
    return {r.hot_key_char, r.hot_key_scan};
}

// The names the sources give areas: "none" (0, a label alone), "customer",
// "country 1" ... "country 4" (country records 0-3), "radio". Empty for an
// area without a name.
std::string_view AreaName(std::uint8_t area);
std::optional<std::uint8_t> AreaByName(std::string_view name);

// The pages a file holds: each run of records with the same page byte.
std::vector<EditorPage> PagesOfList(const EditorList& list);

// Each entry named as "page 2 field 3 (\"System ID\")": the field's place
// among the records of its page, hidden ones included.
std::vector<std::string> NameEditorEntries(const EditorList& list);

struct EditorFileRead {
    EditorList list;
    Diagnostics found;  // a record cut short by the end of the file
};

EditorFileRead ReadEditorFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WriteEditorFile(const EditorList& list);

// Names for the records of a file: each entry with its record and offset.
EntryNames EditorFileNames(const EditorList& list);

}  // namespace etacs::defs
