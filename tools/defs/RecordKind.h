#pragma once
// What the menu and the editor kinds share: lists of records with a source
// and rules, which translate alike, and tables of the source that each
// become a record.
//
// The keys of a record's table are rows: a row names its key and the
// field, says what a source means without the key, reads the key and
// writes it back, leaving it out where that meaning gives the field. A
// kind's reader and writer take the same rows, so each key is described
// once; they only take them in orders of their own, the reader's being the
// order of its messages, with each key after those its meaning hangs on.
// A key whose meaning is the kind's own is a row in its kind's source. A
// kind's Ops say which functions read, write and check its records.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "DefinitionKinds.h"
#include "SourceFields.h"
#include "defs/Cp437Text.h"
#include "defs/KeyCode.h"
#include "platform/RecordLayout.h"

namespace etacs::defs {

using platform::FieldOf;
using platform::RecordOf;

// Where a record stands among those before it, which some keys mean
// without being given.
struct Standing {
    std::size_t place = 0;                  // of a menu among the menus, from 1
    std::size_t shown_before = 0;           // shown entries before it in its menu or page
    std::optional<std::uint8_t> page_area;  // the area its page table gives
};

// A whole number that fits its field. Without its key it is fallback, or
// what fallback_of makes of the fields read before it; with neither, the
// key is required.
template <auto Field>
struct NumberRow {
    using Record = RecordOf<Field>;
    using Number = FieldOf<Field>;

    std::string_view key;
    std::optional<Number> fallback = std::nullopt;
    std::optional<Number> (*fallback_of)(const Record&, const Standing&) = nullptr;
    std::int64_t min = 0;
    bool hex = false;  // written as 0x2E40

    std::optional<Number> Meant(const Record& r, const Standing& s) const {
        return fallback_of ? fallback_of(r, s) : fallback;
    }
    // False when the field got no value: its key is wrong, or required and
    // missing, which the caller reports.
    bool Got(SourceFields& f, Record& r, const Standing& s) const {
        const std::optional<Number> meant = Meant(r, s);
        const auto value = f.Integer(key, min, std::numeric_limits<Number>::max());
        if (value || meant) r.*Field = value ? static_cast<Number>(*value) : *meant;
        return value || meant;
    }
    void Read(SourceFields& f, Record& r, const Standing& s) const {
        if (!Got(f, r, s)) f.Missing(key);
    }
    void Put(const TableText& out, const Record& r, const Standing& s) const {
        const std::optional<Number> meant = Meant(r, s);
        if (meant && r.*Field == *meant) return;
        char digits[8];
        std::snprintf(digits, sizeof digits, "0x%04X", static_cast<unsigned>(r.*Field));
        out.Put(key, hex ? std::string(digits) : std::to_string(r.*Field));
    }
};

// A character, written as a string of one; 0 without its key.
template <auto Field>
struct CharacterRow {
    std::string_view key;

    void Read(SourceFields& f, RecordOf<Field>& r, const Standing&) const {
        r.*Field = f.Character(key).value_or(0);
    }
    void Put(const TableText& out, const RecordOf<Field>& r, const Standing&) const {
        if (r.*Field != 0) out.Put(key, TomlString(std::string(1, static_cast<char>(r.*Field))));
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
    void Read(SourceFields& f, Record& r, const Standing&) const {
        const KeyCode code = f.Key(key).value_or(Meant(r));
        r.*Char = code.ch;
        r.*Scan = code.scan;
    }
    void Put(const TableText& out, const Record& r, const Standing&) const {
        const KeyCode code{r.*Char, r.*Scan};
        if (code != Meant(r)) out.Put(key, DescribeKey(code));
    }
};

// Bytes, written up to the last one that is not 0; those left out are 0.
template <auto Field>
struct BytesRow {
    std::string_view key;

    void Read(SourceFields& f, RecordOf<Field>& r, const Standing&) const {
        const auto bytes = f.Bytes(key, (r.*Field).size()).value_or(std::vector<std::uint8_t>{});
        std::copy(bytes.begin(), bytes.end(), (r.*Field).begin());
    }
    void Put(const TableText& out, const RecordOf<Field>& r, const Standing&) const {
        const auto bytes = WithoutTrailingZeros(r.*Field);
        if (!bytes.empty()) out.Put(key, ByteArray(bytes));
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

    void Read(SourceFields& f, RecordOf<Length>& r, const Standing&) const {
        auto& bytes = r.*Bytes;
        const std::size_t max = bytes.size();
        const std::optional<std::string> text = f.Text(key);
        const auto tail = f.Bytes(tail_key, max).value_or(std::vector<std::uint8_t>{});
        const std::optional<std::int64_t> length = f.Integer("raw_length", 0, kByteMax);
        if (!text) {
            f.Missing(key);
            return;
        }
        if (text->size() > max) {
            f.Error(key, std::string(1, '"').append(key).append("\" is ") +
                             std::to_string(text->size()) + " characters long; at most " +
                             std::to_string(max));
            return;
        }
        if (text->size() + tail.size() > max) {
            f.Error(tail_key, std::string(what).append(" and \"").append(tail_key) + "\" come to " +
                                  std::to_string(text->size() + tail.size()) + " bytes; at most " +
                                  std::to_string(max));
            return;
        }
        std::fill(bytes.begin(), bytes.end(), 0);
        std::copy(tail.begin(), tail.end(), std::copy(text->begin(), text->end(), bytes.begin()));
        r.*Length = static_cast<std::uint8_t>(length.value_or(text->size()));
    }
    void Put(const TableText& out, const RecordOf<Length>& r, const Standing&) const {
        const auto& bytes = r.*Bytes;
        const std::size_t size = std::min<std::size_t>(r.*Length, bytes.size());
        out.Put(key, TomlString({reinterpret_cast<const char*>(bytes.data()), size}));
        const auto tail = WithoutTrailingZeros(std::span(bytes).subspan(size));
        if (!tail.empty()) out.Put(tail_key, ByteArray(tail));
        if (r.*Length != size) out.Put("raw_length", std::to_string(r.*Length));
    }
};

// Two rows that are one thing, as a place's column and row: both are read
// before either is reported missing.
template <typename First, typename Second>
struct PairRow {
    First first;
    Second second;

    template <typename Record>
    void Read(SourceFields& f, Record& r, const Standing& s) const {
        const bool has_first = first.Got(f, r, s);
        const bool has_second = second.Got(f, r, s);
        if (!has_first) f.Missing(first.key);
        if (!has_second) f.Missing(second.key);
    }
    template <typename Record>
    void Put(const TableText& out, const Record& r, const Standing& s) const {
        first.Put(out, r, s);
        second.Put(out, r, s);
    }
};

template <typename Ops>
Translation CompileRecords(std::string_view source, const CompileOptions& options) {
    auto read = Ops::ReadSource(source);
    Translation t;
    t.names.names = Ops::NameEntries(Ops::List(read));
    t.names.lines = read.lines;
    t.found = std::move(read.found);
    if (HasErrors(t.found)) return t;
    if (!options.unchecked && (!read.unchecked || options.strict)) {
        const Diagnostics rules = Ops::Rules(read);
        t.found.insert(t.found.end(), rules.begin(), rules.end());
        if (HasErrors(t.found)) return t;
    }
    const std::vector<std::uint8_t> bytes = Ops::WriteFile(Ops::List(read));
    t.output.assign(bytes.begin(), bytes.end());
    return t;
}

// A kind of records needs none of the options.
template <typename Ops>
Translation DecompileRecords(std::span<const std::uint8_t> file, std::string_view file_name,
                             const DecompileOptions&) {
    auto read = Ops::ReadFile(file);
    Translation t;
    t.found = std::move(read.found);
    if (HasErrors(t.found)) return t;
    t.names = Ops::FileNames(read.list);
    Diagnostics rules = Ops::Rules(read.list);
    t.output = Ops::WriteSource(read.list, DecompiledHeader(Ops::kWhat, file_name, t.names, rules));
    for (Diagnostic& d : rules) d.severity = Severity::Warning;
    t.found = std::move(rules);
    const auto back = Ops::ReadSource(t.output);
    CheckCompilesBack(t, file, back.found, Ops::WriteFile(Ops::List(back)));
    return t;
}

template <typename Ops>
bool IsGoodRecordFile(std::span<const std::uint8_t> file) {
    const auto read = Ops::ReadFile(file);
    return !HasErrors(read.found) && !HasErrors(Ops::Rules(read.list));
}

// A kind of records, whose Ops say how it translates; it uses no editor.
template <typename Ops>
constexpr DefinitionKind RecordFileKind(std::string_view name, std::string_view contents,
                                        std::span<const std::string_view> extensions,
                                        std::size_t record_size,
                                        std::span<const std::string_view> source_keys) {
    DefinitionKind kind{};
    kind.name = name;
    kind.contents = contents;
    kind.extensions = extensions;
    kind.record_size = record_size;
    kind.uses_editor = false;
    kind.source_keys = source_keys;
    kind.compile = CompileRecords<Ops>;
    kind.decompile = DecompileRecords<Ops>;
    kind.is_good_file = IsGoodRecordFile<Ops>;
    return kind;
}

// Reads a table of the source into a record, made from r, which joins list
// even when some of its values are wrong, so that each message can name its
// entry; the caller discards the list then. Gives back the tables under
// the key nested, if any.
template <typename Record, typename Rows>
const toml::array* ReadRecord(const toml::table& table, Record r, const Standing& s,
                              const Rows& rows, std::vector<Record>& list, SourceRead& out,
                              std::string_view nested = {}) {
    SourceFields f(table, list.size(), out.found);
    // In their order, each reporting what is wrong with its key.
    std::apply([&](const auto&... row) { (row.Read(f, r, s), ...); }, rows);
    const toml::array* tables = nested.empty() ? nullptr : f.Tables(nested);
    f.RejectOthers();
    list.push_back(r);
    out.lines.push_back(static_cast<int>(table.source().begin.line));
    return tables;
}

// Writes the record as a table named table, "[[menu.item]]", with the keys a
// reader needs, and of the others only those that differ from what the
// source means without them.
template <typename Record, typename Rows>
void PutRecord(const TableText& out, std::string_view table, const Record& r, const Standing& s,
               const Rows& rows) {
    out.Header(table);
    std::apply([&](const auto&... row) { (row.Put(out, r, s), ...); }, rows);
}

}  // namespace etacs::defs
