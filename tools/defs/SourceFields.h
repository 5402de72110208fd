#pragma once
// The fields of one TOML table of a source, read with their checks: every
// wrong type or value is reported at its line, for the entry the table
// becomes, and the keys nobody asked for are reported as unknown.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TomlLibrary.h"
#include "menu/Diagnostics.h"
#include "menu/KeyCode.h"

namespace etacs::defs {

// The text parsed as TOML, or nothing and the reason in found.
std::optional<toml::table> ParseSource(std::string_view text, Diagnostics& found);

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

}  // namespace etacs::defs
