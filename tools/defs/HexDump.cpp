#include "HexDump.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace etacs::defs {

namespace {

constexpr std::size_t kAddressDigits = 4;

std::string Hex(unsigned value, int digits) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

std::optional<unsigned> HexValue(std::string_view digits) {
    unsigned value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// The pieces of text between the characters apart, empty ones too.
std::vector<std::string_view> Split(std::string_view text, std::string_view apart) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find_first_of(apart, start);
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// The words of a line, apart by blanks.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words = Split(line, " \t\r");
    std::erase(words, std::string_view());
    return words;
}

// Appends the line's bytes to to; an error names the word that is none.
std::optional<std::string> ReadWords(std::span<const std::string_view> words,
                                     std::vector<std::uint8_t>& to) {
    for (std::string_view word : words) {
        const std::optional<unsigned> value = HexValue(word);
        if (word.size() != 2 || !value)
            return std::string(1, '"').append(word).append(
                "\" is not a byte; write two hexadecimal digits");
        to.push_back(static_cast<std::uint8_t>(*value));
    }
    return std::nullopt;
}

}  // namespace

std::string HexLines(std::span<const std::uint8_t> bytes, std::optional<std::uint16_t> base) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool starts_line = i % kHexBytesPerLine == 0;
        if (starts_line && base) out += Hex(static_cast<unsigned>(*base + i), 4) + ":";
        if (!starts_line || base) out += ' ';
        out += Hex(bytes[i], 2);
        if (i % kHexBytesPerLine == kHexBytesPerLine - 1 || i + 1 == bytes.size()) out += "\n";
    }
    return out;
}

std::optional<HexError> ReadAddressedHexLines(std::string_view text, std::uint16_t base,
                                              std::span<std::uint8_t> to) {
    const std::vector<std::string_view> lines = Split(text, "\n");
    const unsigned last = static_cast<unsigned>(base + to.size() - 1);
    std::vector<std::uint8_t> got;
    std::size_t last_written = 0;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::vector<std::string_view> words = Words(lines[line]);
        if (words.empty()) continue;
        last_written = line;
        const std::string_view head = words[0];
        const std::optional<unsigned> address =
            head.size() == kAddressDigits + 1 && head.back() == ':'
                ? HexValue(head.substr(0, kAddressDigits))
                : std::nullopt;
        const unsigned next = static_cast<unsigned>(base + got.size());
        if (!address)
            return HexError{line, "a line starts with the address of its first byte, as \"" +
                                      Hex(next, 4) + ":\""};
        if (*address != next)
            return HexError{line, "the line starts at " + Hex(*address, 4) +
                                      ", but the byte after " + "those above is " + Hex(next, 4)};
        if (auto error = ReadWords(std::span(words).subspan(1), got)) return HexError{line, *error};
        if (got.size() > to.size())
            return HexError{line, "the bytes go past " + Hex(last, 4) + ", the area's last"};
    }
    if (got.size() < to.size())
        return HexError{last_written, "the bytes stop before " +
                                          Hex(static_cast<unsigned>(base + got.size()), 4) +
                                          "; the area's last is " + Hex(last, 4)};
    std::copy(got.begin(), got.end(), to.begin());
    return std::nullopt;
}

std::optional<HexError> ReadHexBytes(std::string_view text, std::vector<std::uint8_t>& to) {
    const std::vector<std::string_view> lines = Split(text, "\n");
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (auto error = ReadWords(Words(lines[line]), to)) return HexError{line, *error};
    }
    return std::nullopt;
}

}  // namespace etacs::defs
