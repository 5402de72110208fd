#pragma once
// The editor fields that show bytes of the data areas, bound as the program
// binds them: what a data file's source names by page and label, and what
// a comparison of two images lists its differences by.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "defs/DataLayout.h"
#include "defs/EditorList.h"
#include "defs/FieldKind.h"

namespace etacs::defs {

// An editor field bound to bytes of an area.
struct DataField {
    std::uint8_t page = 0;
    std::uint8_t area = 0;
    std::string label;  // code page 437, without the blanks that pad it
    FieldKind kind{};
    CharSet chars{};
    std::uint8_t length = 0;  // positions
    std::size_t offset = 0;   // of its first byte in the area
    std::size_t covered = 0;  // bytes
    bool shown = false;       // its page draws it (row not 0)
};

// The fields of the editor that show bytes of the areas (editor numbers),
// in list order: fields of other areas, labels alone and fields the
// program leaves unbound are not among them.
std::vector<DataField> DataFieldsOf(const EditorList& editor, std::span<const std::uint8_t> areas);
// Those of the areas a file of the kind holds.
std::vector<DataField> DataFieldsOf(const EditorList& editor, DataFileKind kind);

// text without blanks at either end.
std::string TrimBlanks(std::string_view text);

}  // namespace etacs::defs
