#include "SourceWriter.h"

#include "menu/Utf8.h"

namespace etacs::defs {

std::string CommentSafe(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t cp = NextCodePoint(text, at);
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
    // Has to stand before the first table: in TOML a key that follows a table header belongs to
    // that table.
    if (header.unchecked) out += "unchecked = true\n";
}

// The value is written as it stands, so a string must arrive already quoted and escaped.
void PutLine(std::string& out, std::string_view indent, std::string_view key,
             const std::string& value) {
    out.append(indent).append(key).append(" = ").append(value).append("\n");
}

void PutTableHeader(std::string& out, std::string_view indent, std::string_view name) {
    out.append("\n").append(indent).append("[[").append(name).append("]]\n");
}

std::string JoinedList(std::span<const std::string> items, std::string_view last) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // For a, b and c with " or " as last: nothing before a, a comma before b, last before c. A
        // single item gets no separator.
        if (i != 0) list += i + 1 == items.size() ? last : ", ";
        list += items[i];
    }
    return list;
}

std::string ByteArray(std::span<const std::uint8_t> bytes) {
    std::string out = "[";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) out += ", ";
        // to_string takes the byte as an int, so 65 is written as the digits 65 and not as a
        // letter.
        out += std::to_string(bytes[i]);
    }
    return out + "]";
}

std::span<const std::uint8_t> WithoutTrailingZeros(std::span<const std::uint8_t> bytes) {
    std::size_t n = bytes.size();
    while (n > 0 && bytes[n - 1] == 0) --n;
    return bytes.first(n);
}

}  // namespace etacs::defs
