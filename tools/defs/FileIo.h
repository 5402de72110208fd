#pragma once
// Whole files in and out. A written file is never left half done: the
// bytes go to a new file beside it, which then takes its name.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace etacs::defs {

// The file's bytes, or nothing and error saying why. Only a regular file
// is read (a FIFO or a device would hang the tool or never end), and only
// up to max_bytes: a longer one is refused as too large.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t max_bytes,
                                         std::string& error);
// The same, saying "PATH: cannot read: why" on err when it cannot.
std::optional<std::string> ReadInputFile(const std::string& path, std::size_t max_bytes,
                                         std::ostream& err);

// False and error saying why when the file could not be written; the file
// that was there before is then as it was. A symbolic link under the name,
// a read-only file and one with other hard links are refused; a replaced
// file keeps its owner, group and mode.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error);

// The name of the file at path, without its folder.
std::string_view FileNameOf(std::string_view path);

}  // namespace etacs::defs
