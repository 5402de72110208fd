#include "defs/Cp437Text.h"

#include <cstdint>
#include <cstdio>

#include "defs/Utf8.h"
#include "platform/Cp437.h"

namespace etacs::defs {

namespace {

std::string CodePointName(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

constexpr ScreenControl kControlBytes[] = {
    {0x07, "the bell"}, {0x08, "a backspace"}, {0x0A, "a line feed"}, {0x0D, "a carriage return"}};

}  // namespace

Cp437Text Utf8ToCp437(std::string_view utf8) {
    Cp437Text out;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t start = at;
        const char32_t cp = NextCodePoint(utf8, at);
        if (cp == kBrokenUtf8) {
            out.error = "broken UTF-8";
            return out;
        }
        const auto byte = platform::UnicodeToCp437(cp);
        if (!byte) {
            out.error = "character \"" + std::string(utf8.substr(start, at - start)) + "\" (" +
                        CodePointName(cp) + ") has no code page 437 byte";
            return out;
        }
        out.bytes += static_cast<char>(*byte);
    }
    return out;
}

std::string TomlString(std::string_view cp437) {
    std::string out = "\"";
    for (char c : cp437) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", b);
            out += buffer;
        } else if (b < 0x80) {
            out += c;
        } else {
            out += Utf8(platform::Cp437ToUnicode(b));
        }
    }
    return out + "\"";
}

std::optional<ScreenControl> FindScreenControl(std::string_view text) {
    for (const ScreenControl& c : kControlBytes) {
        if (text.find(static_cast<char>(c.byte)) != std::string_view::npos) return c;
    }
    return std::nullopt;
}

}  // namespace etacs::defs
