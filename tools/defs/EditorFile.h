#pragma once
// The editor definition a data file's source is written in: the one named
// on the command line, or the program's own, found where the program finds
// it.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "DataKind.h"

namespace etacs::defs {

inline constexpr std::string_view kShippedEditorFile = "TYPEQ7R2.EDT";

// The program's editor file, looked for as the program looks for it: in
// the first of the installed data folders (platform::InstalledDataFolders())
// that has it; the bare name when none has it.
std::string FindShippedEditorFile();

// The fields of the editor file at path; nothing, and what is wrong told on
// err, when it cannot be read or a record is cut short.
std::optional<EditorFields> LoadEditorFields(const std::string& path, std::ostream& err);

}  // namespace etacs::defs
