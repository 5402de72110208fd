#pragma once
// The handset display as the telephone drives it over the cable: one byte
// per change. Characters are codes 0..95 of the handset's own character
// table; the number line takes codes 0x00..0x0F, the text line 0x10..0x2F
// and 0x50..0x5F.

#include <cstdint>
#include <string_view>
#include <vector>

namespace etacs::sim::display {

inline constexpr std::uint8_t kClearNumber = 0x30;
inline constexpr std::uint8_t kClearText = 0x31;
inline constexpr std::uint8_t kDeleteLast = 0x38;   // the number line's last character
inline constexpr std::uint8_t kInsertBlank = 0x39;  // at the number line's left end
inline constexpr std::uint8_t kReset = 0x44;
inline constexpr std::uint8_t kLampA = 0x75;
inline constexpr std::uint8_t kLampSignal = 0x7C;   // colour lamp: the up-arrow
inline constexpr std::uint8_t kLampService = 0x7E;  // colour lamp: "SRV"
inline constexpr std::uint8_t kSpeechOn = 0xA2;
inline constexpr std::uint8_t kSpeechOff = 0xA3;
inline constexpr std::uint8_t kLockedOn = 0xAE;
inline constexpr std::uint8_t kLockedOff = 0xAF;

inline constexpr std::uint8_t kLampOff = 0;
inline constexpr std::uint8_t kLampOn = 1;

inline constexpr std::uint8_t kNumberBlank = 0x00;
inline constexpr std::uint8_t kTextBlank = 0x10;

// The number line's code for a dialled character ('0'..'9', '*', '#');
// a blank for anything else.
std::uint8_t DigitCode(char c);
// The dialled character of a number-line code 1..12; '\0' for any other.
char DigitOfCode(std::uint8_t code);

// The text line's code for c, the code names are stored in: 'A'..'Z' (also
// lower case), '0'..'9', '*', '#', '-', '_', '?'; a blank for anything else.
std::uint8_t TextCode(char c);
// The character of a handset code 0..95 as UTF-8 (the umlauts, the ring
// and the shade block are not ASCII); a blank for codes beyond the table.
std::string_view GlyphOfCode(std::uint8_t code);

// Scroll codes that bring text into the text line, one per character.
std::vector<std::uint8_t> TextCodes(std::string_view text);

}  // namespace etacs::sim::display
