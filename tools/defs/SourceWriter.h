#pragma once
// What the source writers of every kind share: the header of a decompiled
// source, and lines of "key = value".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "menu/Diagnostics.h"

namespace etacs::defs {

struct SourceHeader {
    std::vector<std::string> comments;  // one line each, written first
    bool unchecked = false;
};

// The header of a source decompiled from file_name ("Menu definition
// decompiled from ..."): a file that breaks a rule gives an unchecked
// source, and every finding is listed in the comments.
SourceHeader DecompiledHeader(std::string_view what, std::string_view file_name,
                              const EntryNames& names, const Diagnostics& rules);

// A file name fit for a comment line: a control character, a byte that is
// not UTF-8 or a character of the plane the TOML shield uses would keep the
// source from being read, and becomes "?".
std::string CommentSafe(std::string_view text);

// The comments, then "unchecked = true" when the header says so.
void PutHeader(std::string& out, const SourceHeader& header);

void PutLine(std::string& out, std::string_view indent, std::string_view key,
             const std::string& value);

// A blank line, then "[[name]]" at the indent of the table's keys.
void PutTableHeader(std::string& out, std::string_view indent, std::string_view name);

// "a, b or c": the items apart by commas, the last two by last (" or ").
std::string JoinedList(std::span<const std::string> items, std::string_view last);

// "[1, 2, 3]"
std::string ByteArray(std::span<const std::uint8_t> bytes);

// bytes up to the last one that is not 0.
std::span<const std::uint8_t> WithoutTrailingZeros(std::span<const std::uint8_t> bytes);

}  // namespace etacs::defs
