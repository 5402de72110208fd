#pragma once
// Text between the sources (UTF-8) and the binary files (code page 437).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace etacs::defs {

struct Cp437Text {
    std::string bytes;  // code page 437
    std::string error;  // empty when every character has a byte
};

// Each character becomes its code page 437 byte; U+0000-U+007F stay as
// they are. The first character without a byte is named in error.
Cp437Text Utf8ToCp437(std::string_view utf8);

// A quoted TOML basic string that reads back, through Utf8ToCp437, as the
// same bytes: bytes below 0x20 and 0x7F as \uXXXX escapes (their glyphs
// would not survive: 0x00 shows as a space), 0x80-0xFF as their glyphs.
std::string TomlString(std::string_view cp437);

// A byte the screen obeys instead of drawing it (7, 8, 10, 13).
struct ScreenControl {
    std::uint8_t byte;
    const char* what;  // "the bell"
};

// The first such byte in text, or nothing.
std::optional<ScreenControl> FindScreenControl(std::string_view text);

}  // namespace etacs::defs
