#pragma once
// The data files (configuration, station data, radio parameters) as a kind
// of definition: their compile and decompile, with the fields of an editor
// definition.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "DefinitionKinds.h"
#include "editor/EditorList.h"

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

// Pre: options.editor is set.
Translation CompileData(std::string_view source, const CompileOptions& options);

// A file of any of the three kinds, whatever its bytes, becomes a source
// that compiles back to the same bytes; anything else is an error. The
// fields are those of options.editor, which only a file that starts as a
// data file needs.
Translation DecompileData(std::span<const std::uint8_t> file, std::string_view file_name,
                          const DecompileOptions& options);

// The file starts with a data file's identification, which alone says
// that it is one (it may still be cut short).
bool StartsAsDataFile(std::span<const std::uint8_t> file);

}  // namespace etacs::defs
