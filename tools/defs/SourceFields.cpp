/*
 * Turns TOML text into checked values, and values back into TOML text. ParseSource shields the
 * text and parses it; a SourceFields object then reads one table of the result, and for a wrong
 * value adds a finding to the caller's Diagnostics and returns nothing. Reading a key also notes
 * it as taken, so RejectOthers has to come after the last read. The free functions at the end
 * build the header, tables, lists and byte arrays of a source being written.
 */
#include "SourceFields.h"

#include <algorithm>
#include <cstdio>

#include "TomlShield.h"
#include "defs/Cp437Text.h"
#include "defs/Utf8.h"

namespace etacs::defs {

namespace {
std::string Quoted(std::string_view key) {
    std::string quoted(1, '"');
    // A key that comes from a parsed table may still hold shielded characters, so it is moved home
    // before a message shows it.
    quoted += UnshieldFromToml(key);
    quoted += '"';
    return quoted;
}
}  // namespace

std::optional<toml::table> ParseSource(std::string_view text, Diagnostics& found) {
    const ShieldedText shielded = ShieldForToml(text);
    if (shielded.refused_line != 0) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%X", static_cast<unsigned>(shielded.refused));
        found.push_back({Severity::Error, kNoEntry, shielded.refused_line,
                         std::string("character ") + code + " is not allowed in a source"});
        return std::nullopt;
    }
    try {
        return toml::parse(shielded.text);
    } catch (const toml::parse_error& e) {
        // The shield keeps line numbers, so the parser's line holds for the source too. Its
        // description may quote shielded characters and is moved home.
        found.push_back({Severity::Error, kNoEntry, static_cast<int>(e.source().begin.line),
                         UnshieldFromToml(e.description())});
        return std::nullopt;
    }
}

const toml::node* SourceFields::Take(std::string_view key) {
    // The key is noted even when it is absent or its value turns out wrong, so RejectOthers does
    // not report a key that was already judged.
    taken_.emplace_back(key);
    return table_.get(key);
}

void SourceFields::Error(std::string_view key, std::string message) {
    const toml::node* at = key.empty() ? nullptr : table_.get(key);
    const auto line = (at ? at->source() : table_.source()).begin.line;
    found_.push_back({Severity::Error, entry_, static_cast<int>(line), std::move(message)});
}

void SourceFields::ErrorAtLine(int line, std::string message) {
    found_.push_back({Severity::Error, entry_, line, std::move(message)});
}

void SourceFields::Wrong(std::string_view key, const std::string& what) {
    Error(key, Quoted(key) + " must be " + what);
}

void SourceFields::Missing(std::string_view key) {
    // A key that is there with a wrong value has been reported already.
    if (table_.contains(key)) return;
    Error("", "has no " + Quoted(key));
}

std::optional<std::int64_t> SourceFields::Integer(std::string_view key, std::int64_t min,
                                                  std::int64_t max) {
    const toml::node* node = Take(key);
    if (!node) return std::nullopt;
    const auto* value = node->as_integer();
    // Both bounds are included and tested at 64 bits, before a caller narrows the value: with 0
    // and kByteMax, 255 passes and 256 is reported. A float such as 3.0 is not an integer node and
    // is refused too.
    if (!value || value->get() < min || value->get() > max) {
        Wrong(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return std::nullopt;
    }
    return value->get();
}

std::optional<bool> SourceFields::Flag(std::string_view key) {
    const toml::node* node = Take(key);
    if (!node) return std::nullopt;
    // The test is on the pointer and not on the value, so false comes back as a present value,
    // distinct from nothing.
    if (const auto* value = node->as_boolean()) return value->get();
    Wrong(key, "true or false");
    return std::nullopt;
}

std::optional<std::string> SourceFields::Text(std::string_view key) {
    const toml::node* node = Take(key);
    if (!node) return std::nullopt;
    const auto* value = node->as_string();
    if (!value) {
        Wrong(key, "a string");
        return std::nullopt;
    }
    // Unshielding has to come before the conversion: the parser holds é as U+1000E9, and it is
    // U+00E9 that code page 437 has, as byte 0x82.
    Cp437Text text = Utf8ToCp437(UnshieldFromToml(value->get()));
    if (!text.error.empty()) {
        Error(key, Quoted(key) + ": " + text.error);
        return std::nullopt;
    }
    return std::move(text.bytes);
}

std::optional<std::uint8_t> SourceFields::Character(std::string_view key) {
    const std::optional<std::string> text = Text(key);
    if (!text) return std::nullopt;
    // The size is counted after conversion, so é, two bytes in UTF-8, is one character here. An
    // empty string is refused.
    if (text->size() != 1) {
        Wrong(key, "one character");
        return std::nullopt;
    }
    return static_cast<std::uint8_t>((*text)[0]);
}

std::optional<KeyCode> SourceFields::Key(std::string_view key) {
    const toml::node* node = table_.get(key);
    if (node && node->is_array()) {
        // Bytes itself reports wrong elements and arrays longer than two. What gets past it to the
        // message below is an array of no number or one, such as [30], so no array is reported
        // twice.
        const auto bytes = Bytes(key, 2);
        if (bytes && bytes->size() == 2) return KeyCode{(*bytes)[0], (*bytes)[1]};
        if (bytes) Wrong(key, "[character, scan code]");
        return std::nullopt;
    }
    const std::optional<std::string> name = Text(key);
    if (!name) return std::nullopt;
    if (auto code = ParseKeyName(*name)) return code;
    Error(key, Quoted(key) + " is " + TomlString(*name) +
                   ", which names no key; write \"Alt+T\", \"F2\", \"Shift+Tab\", \"Ctrl+X\", "
                   "a single character, \"none\" or [character, scan code]");
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> SourceFields::Bytes(std::string_view key,
                                                             std::size_t max) {
    const toml::node* node = Take(key);
    if (!node) return std::nullopt;
    const auto is_byte = [](const toml::node& element) {
        const auto* value = element.as_integer();
        return value && value->get() >= 0 && value->get() <= 0xFF;
    };
    const auto* array = node->as_array();
    // An empty array passes and gives an empty vector, which is not the same as nothing. Once past
    // this test each element is known to be an integer, so the loop below can use as_integer
    // without a null check.
    if (!array || array->size() > max || !std::all_of(array->begin(), array->end(), is_byte)) {
        Wrong(key, "an array of at most " + std::to_string(max) + " numbers 0 to 255");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (const toml::node& element : *array)
        bytes.push_back(static_cast<std::uint8_t>(element.as_integer()->get()));
    return bytes;
}

const toml::array* SourceFields::Tables(std::string_view key) {
    const toml::node* node = Take(key);
    if (!node) return nullptr;
    const auto* array = node->as_array();
    // An empty array passes here as well. The pointer returned leads into the table given to the
    // constructor and lasts no longer than that table.
    if (!array || !std::all_of(array->begin(), array->end(),
                               [](const toml::node& n) { return n.is_table(); })) {
        Wrong(key, "tables, written [[" + std::string(key) + "]]");
        return nullptr;
    }
    return array;
}

void SourceFields::RejectOthers() {
    for (auto&& [key, value] : table_) {
        if (std::find(taken_.begin(), taken_.end(), key.str()) != taken_.end()) continue;
        found_.push_back({Severity::Error, entry_, static_cast<int>(key.source().begin.line),
                          "unknown key " + Quoted(key.str())});
    }
}

std::string CommentSafe(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t cp = NextCodePoint(text, at);
        // A tab counts as a control character, so a name with a tab between a and b becomes a?b,
        // while é keeps its two bytes. The range from 0x100000 up takes in the characters for
        // which ParseSource refuses a text.
        const bool unfit = cp == kBrokenUtf8 || cp < U' ' || cp == 0x7F || cp >= 0x100000;
        out += unfit ? std::string("?") : std::string(text.substr(start, at - start));
    }
    return out;
}

SourceHeader DecompiledHeader(std::string_view what, std::string_view file_name,
                              const EntryNames& names, const Diagnostics& rules) {
    SourceHeader header;
    header.comments.push_back(std::string(what) + " decompiled from " + CommentSafe(file_name) +
                              ".");
    // One error is enough, judged by the severities as they are passed in, so a caller must not
    // lower them beforehand. Warnings are then listed under the same heading as the errors.
    header.unchecked = HasErrors(rules);
    if (header.unchecked) {
        header.comments.push_back(
            "It breaks rules the program relies on, so it is compiled unchecked:");
    } else if (!rules.empty()) {
        header.comments.push_back("Worth a look:");
    }
    for (const Diagnostic& d : rules)
        header.comments.push_back("  " + DescribeDiagnostic(names, d));
    return header;
}

void PutHeader(std::string& out, const SourceHeader& header) {
    for (const std::string& line : header.comments) out.append("# ").append(line).append("\n");
    if (header.unchecked) out += "unchecked = true\n";
}

void TableText::Header(std::string_view name) const {
    out.append("\n").append(indent).append("[[").append(name).append("]]\n");
}

void TableText::Put(std::string_view key, const std::string& value) const {
    out.append(indent).append(key).append(" = ").append(value).append("\n");
}

std::string JoinedList(std::span<const std::string> items, std::string_view last) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) list += i + 1 == items.size() ? last : ", ";
        list += items[i];
    }
    return list;
}

std::string ByteArray(std::span<const std::uint8_t> bytes) {
    std::string out = "[";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) out += ", ";
        out += std::to_string(bytes[i]);
    }
    return out + "]";
}

std::span<const std::uint8_t> WithoutTrailingZeros(std::span<const std::uint8_t> bytes) {
    // Zeros between other values stay: for 5 0 7 0 0, n goes from 5 to 3. Bytes that are all zero
    // give an empty span, and the result views the caller's storage.
    std::size_t n = bytes.size();
    while (n > 0 && bytes[n - 1] == 0) --n;
    return bytes.first(n);
}

}  // namespace etacs::defs
