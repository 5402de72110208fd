#pragma once
// Text between the sources (UTF-8) and the binary files (code page 437).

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

}  // namespace etacs::defs
