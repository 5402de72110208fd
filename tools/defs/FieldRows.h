#pragma once
// The keys of a record's table that each stand for one field of the record,
// as rows: a row names its key and the field, says what a source means
// without the key, reads the key and writes it back, leaving it out where
// that meaning gives the field. A kind's reader and writer take the same
// rows, so each such key is described once; keys that stand for more than
// one field, or whose meaning hangs on the rest of the source, have code of
// their own in their kind's source.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SourceFields.h"
#include "SourceWriter.h"
#include "menu/Cp437Text.h"
#include "menu/KeyCode.h"
#include "platform/RecordLayout.h"

namespace etacs::defs {

using platform::FieldOf;
using platform::RecordOf;

// A whole number that fits its field. Without its key it is fallback, or
// what fallback_of makes of the fields read before it; with neither, the
// key is required.
template <auto Field>
struct NumberRow {
    using Record = RecordOf<Field>;
    using Number = FieldOf<Field>;

    std::string_view key;
    std::optional<Number> fallback = std::nullopt;
    std::optional<Number> (*fallback_of)(const Record&) = nullptr;
    std::int64_t min = 0;
    bool hex = false;  // written as 0x2E40

    std::optional<Number> Meant(const Record& r) const {
        return fallback_of ? fallback_of(r) : fallback;
    }
    // False when the field got no value: its key is wrong, or required and
    // missing.
    bool Read(SourceFields& f, Record& r) const {
        const std::optional<Number> meant = Meant(r);
        const auto value = f.Integer(key, min, std::numeric_limits<Number>::max());
        if (value || meant) r.*Field = value ? static_cast<Number>(*value) : *meant;
        return value || meant;
    }
    void Put(std::string& out, std::string_view indent, const Record& r) const {
        const std::optional<Number> meant = Meant(r);
        if (meant && r.*Field == *meant) return;
        char digits[8];
        std::snprintf(digits, sizeof digits, "0x%04X", static_cast<unsigned>(r.*Field));
        PutLine(out, indent, key, hex ? std::string(digits) : std::to_string(r.*Field));
    }
};

// A character, written as a string of one; 0 without its key.
template <auto Field>
struct CharacterRow {
    std::string_view key;

    bool Read(SourceFields& f, RecordOf<Field>& r) const {
        r.*Field = f.Character(key).value_or(0);
        return true;
    }
    void Put(std::string& out, std::string_view indent, const RecordOf<Field>& r) const {
        if (r.*Field != 0)
            PutLine(out, indent, key, TomlString(std::string(1, static_cast<char>(r.*Field))));
    }
};

// A key as the key buffer holds it, its character and scan code, written by
// its name or as the two numbers. Without its key it is what fallback_of
// makes of the fields read before it, or else no key.
template <auto Char, auto Scan>
struct KeyRow {
    using Record = RecordOf<Char>;

    std::string_view key;
    KeyCode (*fallback_of)(const Record&) = nullptr;

    KeyCode Meant(const Record& r) const { return fallback_of ? fallback_of(r) : kNoKey; }
    bool Read(SourceFields& f, Record& r) const {
        const KeyCode code = f.Key(key).value_or(Meant(r));
        r.*Char = code.ch;
        r.*Scan = code.scan;
        return true;
    }
    void Put(std::string& out, std::string_view indent, const Record& r) const {
        const KeyCode code{r.*Char, r.*Scan};
        if (code != Meant(r)) PutLine(out, indent, key, DescribeKey(code));
    }
};

// Bytes, written up to the last one that is not 0; those left out are 0.
template <auto Field>
struct BytesRow {
    std::string_view key;

    bool Read(SourceFields& f, RecordOf<Field>& r) const {
        const auto bytes = f.Bytes(key, (r.*Field).size()).value_or(std::vector<std::uint8_t>{});
        std::copy(bytes.begin(), bytes.end(), (r.*Field).begin());
        return true;
    }
    void Put(std::string& out, std::string_view indent, const RecordOf<Field>& r) const {
        const auto bytes = WithoutTrailingZeros(r.*Field);
        if (!bytes.empty()) PutLine(out, indent, key, ByteArray(bytes));
    }
};

// A required text as the record keeps it: a length byte, where a length
// past the bytes counts as all of them, and the bytes. The source gives the
// characters the length covers; the bytes after them that are not 0, as
// tail_key; and the length byte itself, as "raw_length", only when it says
// more than the text.
template <auto Length, auto Bytes>
struct TextRow {
    std::string_view key;
    std::string_view tail_key;
    std::string_view what;  // "the text", as messages say it

    bool Read(SourceFields& f, RecordOf<Length>& r) const {
        auto& bytes = r.*Bytes;
        const std::size_t max = bytes.size();
        const std::optional<std::string> text = f.Text(key);
        const auto tail = f.Bytes(tail_key, max).value_or(std::vector<std::uint8_t>{});
        const std::optional<std::int64_t> length = f.Integer("raw_length", 0, 0xFF);
        if (!text) return false;
        if (text->size() > max) {
            f.Error(key, std::string(1, '"').append(key).append("\" is ") +
                             std::to_string(text->size()) + " characters long; at most " +
                             std::to_string(max));
            return false;
        }
        if (text->size() + tail.size() > max) {
            f.Error(tail_key, std::string(what).append(" and \"").append(tail_key) + "\" come to " +
                                  std::to_string(text->size() + tail.size()) + " bytes; at most " +
                                  std::to_string(max));
            return false;
        }
        std::fill(bytes.begin(), bytes.end(), 0);
        std::copy(tail.begin(), tail.end(), std::copy(text->begin(), text->end(), bytes.begin()));
        r.*Length = static_cast<std::uint8_t>(length.value_or(text->size()));
        return true;
    }
    void Put(std::string& out, std::string_view indent, const RecordOf<Length>& r) const {
        const auto& bytes = r.*Bytes;
        const std::size_t size = std::min<std::size_t>(r.*Length, bytes.size());
        PutLine(out, indent, key, TomlString({reinterpret_cast<const char*>(bytes.data()), size}));
        const auto tail = WithoutTrailingZeros(std::span(bytes).subspan(size));
        if (!tail.empty()) PutLine(out, indent, tail_key, ByteArray(tail));
        if (r.*Length != size) PutLine(out, indent, "raw_length", std::to_string(r.*Length));
    }
};

// Reads the rows in their order; each reports what is wrong with its key,
// and its key missing when that is required.
template <typename Record, typename... Rows>
void ReadRows(SourceFields& f, Record& r, const Rows&... rows) {
    ((rows.Read(f, r) ? void() : f.Missing(rows.key)), ...);
}

template <typename Record, typename... Rows>
void PutRows(std::string& out, std::string_view indent, const Record& r, const Rows&... rows) {
    (rows.Put(out, indent, r), ...);
}

}  // namespace etacs::defs
