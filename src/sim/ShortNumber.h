#pragma once
// A short-number record as it travels in byte mode: position and digit
// count as two 4-bit halves each, the digits packed two to a byte, then a
// ten-character name in handset codes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace etacs::sim {

inline constexpr int kFirstPosition = 1;
inline constexpr int kLastPosition = 199;
inline constexpr int kMaxDigits = 32;
inline constexpr std::size_t kNameLength = 10;

struct ShortNumber {
    int position = 0;
    std::string digits;  // '0'..'9', '*', '#'
    std::string name;    // as handset glyphs (UTF-8), kNameLength of them when decoded

    friend bool operator==(const ShortNumber&, const ShortNumber&) = default;
};

// 14 bytes and the packed digits.
constexpr std::size_t ShortNumberLength(int digit_count) {
    return 4 + static_cast<std::size_t>((digit_count + 1) / 2) + kNameLength;
}

// Pre: position in 1..199, at most kMaxDigits digits. Characters the
// handset cannot show become blanks; the name is cut or padded to ten.
std::vector<std::uint8_t> EncodeShortNumber(const ShortNumber& entry);

// What a record says, or nothing when it is not one: too short, a 4-bit
// half above 15, a position outside 1..199, more than 32 digits.
std::optional<ShortNumber> DecodeShortNumber(std::span<const std::uint8_t> record);

// A record with no digits and a blank name, which clears its position.
bool IsClearingRecord(const ShortNumber& entry);

}  // namespace etacs::sim
