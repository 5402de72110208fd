#pragma once
// The PC's character set as Unicode, both ways. Every byte is a glyph on
// screen, so the table never yields a control code: a raw ESC or C1 byte on
// the host terminal would be obeyed, not shown.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace etacs::platform {

// The glyph a CP437 byte shows. 0x00 shows as a space, as on the PC.
char32_t Cp437ToUnicode(std::uint8_t byte);

// CP437 text in UTF-8, for the host: the bytes below 0x80 as they are,
// every other one as the glyph it shows.
std::string Cp437TextToUtf8(std::string_view text);

// The CP437 byte that shows code point cp, if any.
// Contract: U+0000-U+007F map to the byte of the same value (key codes and
// ASCII text); the glyphs of 0x01-0x1F and 0x7F map back to their bytes too,
// and a few look-alikes (Greek beta for sharp s, micro for mu) are accepted.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

// The byte a character typed or written as text becomes: UnicodeToCp437's,
// and for ø and Ø, which CP437 lacks, 0x9B and 0x9D, their bytes in code
// page 865 (the Nordic PCs'), which UpCaseNordic and the short-number names
// take as those letters. On screen the bytes stay CP437's ¢ and ¥.
std::optional<std::uint8_t> TextToCp437(char32_t cp);

// A CP437 glyph for a terminal that only shows ASCII: a plain character,
// or one of the letters by which terminals name their own line-drawing
// characters (the VT100 set: 'q' a horizontal line, 'x' a vertical one,
// 'l' 'k' 'm' 'j' the corners, 't' 'u' 'v' 'w' the tees, 'n' a cross, 'a'
// a checkerboard, '0' a block). Never a control code or a byte above 0x7E.
struct NarrowGlyph {
    char ch = ' ';
    bool line_drawing = false;
};
NarrowGlyph Cp437ToNarrow(std::uint8_t byte);

// Upper case for code page 437 text, folding the Nordic letters onto the
// ones the telephone's character set has (ä æ Æ → Ä, ö ø Ø → Ö).
std::uint8_t UpCaseNordic(std::uint8_t ch);

}  // namespace etacs::platform
