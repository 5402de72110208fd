#pragma once
// The tables of a source, read and written. Reading checks each value:
// every wrong type or value is reported at its line, for the entry the
// table becomes, and the keys nobody asked for are reported as unknown.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DefinitionKinds.h"
#include "TomlLibrary.h"
#include "defs/Diagnostics.h"
#include "defs/KeyCode.h"

namespace etacs::defs {

// The text parsed as TOML, or nothing and the reason in found.
std::optional<toml::table> ParseSource(std::string_view text, Diagnostics& found);

// The largest value of a byte, as Integer takes it.
inline constexpr std::int64_t kByteMax = 0xFF;

class SourceFields {
public:
    // entry: the index the table's entry will have, or kNoEntry.
    SourceFields(const toml::table& table, std::size_t entry, Diagnostics& found)
        : table_(table), entry_(entry), found_(found) {}

    std::optional<std::int64_t> Integer(std::string_view key, std::int64_t min, std::int64_t max);
    std::optional<bool> Flag(std::string_view key);
    // A string as code page 437 bytes.
    std::optional<std::string> Text(std::string_view key);
    // A string of one character, as its code page 437 byte.
    std::optional<std::uint8_t> Character(std::string_view key);
    // A key name, or [character, scan code].
    std::optional<KeyCode> Key(std::string_view key);
    // An array of at most max numbers 0-255.
    std::optional<std::vector<std::uint8_t>> Bytes(std::string_view key, std::size_t max);
    // An array of tables ([[key]]); nothing when absent or wrong.
    const toml::array* Tables(std::string_view key);

    // The value of key, without taking it, for a key of more than one type.
    const toml::node* Peek(std::string_view key) const { return table_.get(key); }

    // Reports a required key that is not there.
    void Missing(std::string_view key);
    // At the key's line, or the table's when key is empty or absent.
    void Error(std::string_view key, std::string message);
    // At a line of its own, for a value that spans lines.
    void ErrorAtLine(int line, std::string message);
    // Reports every key that no call above asked for.
    void RejectOthers();

private:
    const toml::node* Take(std::string_view key);
    void Wrong(std::string_view key, const std::string& what);

    const toml::table& table_;
    std::size_t entry_;
    Diagnostics& found_;
    std::vector<std::string> taken_;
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

// The lines of a table being written, at the indent of its keys.
struct TableText {
    std::string& out;
    std::string_view indent;

    // A blank line, then "[[name]]".
    void Header(std::string_view name) const;
    // "key = value"
    void Put(std::string_view key, const std::string& value) const;
};

// "a, b or c": the items apart by commas, the last two by last (" or ").
std::string JoinedList(std::span<const std::string> items, std::string_view last);

// "[1, 2, 3]"
std::string ByteArray(std::span<const std::uint8_t> bytes);

// bytes up to the last one that is not 0.
std::span<const std::uint8_t> WithoutTrailingZeros(std::span<const std::uint8_t> bytes);

}  // namespace etacs::defs
