#pragma once
// The data files (configuration, station data, radio parameters) as a kind
// of definition: the file's bytes to and from the data image
// (src/defs/DataLayout.h has the layout and which areas a file of each kind
// holds, src/defs/DataFields.h the editor fields that show them), and its
// readable source in TOML, each area's bytes and the values of the editor
// fields that show them, matched with the editor's fields by page and
// label (defs/README.md describes the format).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DefinitionKinds.h"
#include "defs/DataFields.h"
#include "defs/DataLayout.h"
#include "defs/EditorList.h"

namespace etacs::defs {

// The editor definition whose fields a data source is written in: the one
// named on the command line, or the program's own, found where the program
// finds it.
struct EditorFields {
    EditorList list;
    std::string file_name;  // as the decompiled source's header names it
};

// The program's editor file, TYPEQ7R2.EDT, looked for as the program looks
// for it: in the first of the installed data folders
// (platform::InstalledDataFolders()) that has it; the bare name when none
// has it.
std::string FindShippedEditorFile();

// The fields of the editor file at path; nothing, and what is wrong told on
// err, when it cannot be read or a record is cut short.
std::optional<EditorFields> LoadEditorFields(const std::string& path, std::ostream& err);

// "configuration", "station", "radio", as a source's kind says it.
std::string_view DataKindName(DataFileKind kind);
std::optional<DataFileKind> DataKindByName(std::string_view name);
// "the configuration", for messages and comments.
std::string_view DataKindWhat(DataFileKind kind);

// What a data file holds.
struct DataContent {
    DataFileKind kind = DataFileKind::Configuration;
    DataImage image;
    std::vector<std::uint8_t> trailing;  // past the body; the program does not read them
};

std::vector<std::uint8_t> WriteDataFile(const DataContent& content);

// Nothing, and error saying why, for a file that is no data file or one cut
// short.
std::optional<DataContent> ReadDataFile(std::span<const std::uint8_t> file, std::string& error);

struct DataSource {
    DataContent content;
    EntryNames names;  // the source's area, page and field tables, with their lines
    Diagnostics found;
};

// editor: the fields a source's values are for.
DataSource ReadDataSource(std::string_view text, const EditorList& editor);

// Post: ReadDataSource of the result, with the same editor, gives content
// again, byte for byte.
std::string WriteDataSource(const DataContent& content, const EditorList& editor,
                            const SourceHeader& header);

}  // namespace etacs::defs
