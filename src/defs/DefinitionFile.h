#pragma once
// A definition file as the program reads it at start: whole, and only when
// it can be one, so that no folder, FIFO, device or runaway file in its
// place makes the start wait or the program work from nonsense. Why a file
// is refused is said in words for the technician, after the file's name.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/Diagnostics.h"

namespace etacs::defs {

struct DefinitionFileRead {
    std::vector<std::uint8_t> bytes;  // the whole file
    std::string refusal;              // empty when bytes is the whole file
};

// At most kMaxDefinitionBytes; "is a folder", "file not found" ... else.
DefinitionFileRead ReadDefinitionFile(const std::string& path);

// The first error in found that the program refuses a file for, as
// "menu 2 ("Telephone") has no shown item 10, ...", with how many more
// there are; empty when found holds none. names: by entry.
std::string ProgramRefusal(const Diagnostics& found, const std::vector<std::string>& names);

}  // namespace etacs::defs
