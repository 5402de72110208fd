#pragma once
// The telephone's short-number memory as a text file of 199 lines that a
// technician can keep and edit with any text editor. The writer keeps fixed
// columns; the reader does not rely on them: it takes the position from the
// start of a line, the number from its end and the name from between.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/WorkingFolder.h"
#include "ui/ErrorMessages.h"

namespace etacs::data {

inline constexpr std::size_t kShortNumberPositions = 199;
inline constexpr std::size_t kPositionTextLength = 3;
inline constexpr std::size_t kShortNameLength = 10;
inline constexpr std::size_t kShortNumberLength = 32;

// One position in its text form: code page 437, fixed lengths.
struct ShortNumberEntry {
    std::string Position = std::string(kPositionTextLength, '0');  // "001" .. "199"
    std::string Name = std::string(kShortNameLength, ' ');
    std::string Number = std::string(kShortNumberLength, ' ');  // digits right-aligned
};

using ShortNumberTable = std::array<ShortNumberEntry, kShortNumberPositions>;

// Entry i: position text i, a blank name and a blank number.
void InitShortNumberTable(ShortNumberTable& table);

// Columns 1-3 the position, a blank, 10 of the name, a blank, 32 of the
// number; without the line end.
std::string ShortNumberLine(const ShortNumberEntry& entry);

// The 199 lines with CR LF ends, under the typed name in the folder; a file
// the name already had is replaced only once the new one is complete.
// Messages: 15 (cannot create), 16 (write failed), 17 (close failed), 99
// (no name), each with its cause; no error when done.
ui::ErrorReport WriteShortNumberFile(const WorkingFolder& folder, const std::string& name,
                                     const ShortNumberTable& table);

struct ParsedShortNumber {
    std::string Position;  // up to three digits; empty: the line has none
    std::string Name;      // up to 10 characters, upper case
    std::string Number;    // up to 32 of '#', '*', '0'-'9'
};

// Splits one line read from a file.
ParsedShortNumber ParseShortNumberLine(std::string_view line);

}  // namespace etacs::data
