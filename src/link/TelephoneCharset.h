#pragma once
// The telephone's own character codes: what its display shows for a code,
// and how its short-number memory stores names and digits. Codes 0-15 are
// digits and signs, 16-47 and 80-95 letters and signs of names.

#include <array>
#include <cstdint>

namespace etacs::link {

inline constexpr std::size_t kTelephoneCharsetSize = 96;

// Code page 437 characters; a code at or above the table's size shows as a
// blank.
inline constexpr std::array<std::uint8_t, kTelephoneCharsetSize> TelephoneCharset = [] {
    std::array<std::uint8_t, kTelephoneCharsetSize> t{};
    t.fill(' ');
    for (int d = 1; d <= 9; ++d) {
        t[d] = static_cast<std::uint8_t>('0' + d);
        t[80 + d] = static_cast<std::uint8_t>('0' + d);
    }
    t[10] = '0';
    t[90] = '0';
    t[11] = '*';
    t[12] = '#';
    t[13] = '-';
    t[14] = '_';
    t[15] = 'F';
    for (int i = 0; i < 21; ++i) t[17 + i] = static_cast<std::uint8_t>('A' + i);  // A..U
    t[38] = 0x9A;                                                                 // U umlaut
    for (int i = 0; i < 5; ++i) t[39 + i] = static_cast<std::uint8_t>('V' + i);   // V..Z
    t[44] = 0x8F;                                                                 // A ring
    t[45] = 0x8E;                                                                 // A umlaut
    t[46] = 0x99;                                                                 // O umlaut
    t[47] = '?';
    t[91] = '*';
    t[92] = '#';
    t[93] = '-';
    t[94] = '_';
    t[95] = 0xB1;  // medium shade
    return t;
}();

inline constexpr std::uint8_t TelephoneChar(std::uint8_t code) {
    return code < kTelephoneCharsetSize ? TelephoneCharset[code] : std::uint8_t{' '};
}

}  // namespace etacs::link
