#pragma once
// The program's data files as etacs-defs sees them: which areas a file of
// each kind holds, the editor fields that show those areas, and the file's
// bytes to and from the data image. src/data/DataFileFormat.h has the
// layout.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataFileFormat.h"
#include "data/DataImage.h"
#include "editor/EditorList.h"
#include "editor/FieldKind.h"

namespace etacs::defs {

// "configuration", "station", "radio", as a source's kind says it.
std::string_view DataKindName(data::DataFileKind kind);
std::optional<data::DataFileKind> DataKindByName(std::string_view name);
// "the configuration", for messages and comments.
std::string_view DataKindWhat(data::DataFileKind kind);

// The editor's areas a file of the kind holds, in file order.
std::span<const std::uint8_t> AreasOfDataKind(data::DataFileKind kind);
// Pre: area is 1-6.
std::span<std::uint8_t> AreaOfImage(data::DataImage& image, std::uint8_t area);
std::span<const std::uint8_t> AreaOfImage(const data::DataImage& image, std::uint8_t area);

// An editor field bound to bytes of a data file, as the program binds it.
struct DataField {
    std::uint8_t page = 0;
    std::uint8_t area = 0;
    std::string label;  // code page 437, without the blanks that pad it
    editor::FieldKind kind{};
    editor::CharSet chars{};
    std::uint8_t length = 0;  // positions
    std::size_t offset = 0;   // of its first byte in the area
    std::size_t covered = 0;  // bytes
};

// The fields of the editor that show bytes of the kind's areas, in list
// order: fields of other areas, labels alone and fields the program leaves
// unbound are not among them.
std::vector<DataField> DataFieldsOf(const EditorList& editor, data::DataFileKind kind);

// text without blanks at either end.
std::string TrimBlanks(std::string_view text);

// What a data file holds.
struct DataContent {
    data::DataFileKind kind = data::DataFileKind::Configuration;
    data::DataImage image;
    std::vector<std::uint8_t> trailing;  // past the body; the program does not read them
};

std::vector<std::uint8_t> WriteDataFile(const DataContent& content);

// Nothing, and error saying why, for a file that is no data file or one cut
// short.
std::optional<DataContent> ReadDataFile(std::span<const std::uint8_t> file, std::string& error);

}  // namespace etacs::defs
