#pragma once
// Bytes as hexadecimal text in a source: an area as lines of 16 bytes, each
// line led by the telephone address of its first byte ("2E40: 0C 00 ..."),
// and loose bytes as lines of 16 without addresses.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace etacs::defs {

inline constexpr std::size_t kHexBytesPerLine = 16;

// Every line ends with a line feed. base: the telephone address of the
// first byte, for an area; nothing for loose bytes.
std::string HexLines(std::span<const std::uint8_t> bytes, std::optional<std::uint16_t> base);

struct HexError {
    std::size_t line = 0;  // in the text, from 0
    std::string message;
};

// Reads what HexLines writes for an area: exactly to.size() bytes, each line
// led by the address of its first byte, so that a byte lost or added is
// found at its line. Blank lines are skipped. to may be partly written
// when there is an error.
std::optional<HexError> ReadAddressedHexLines(std::string_view text, std::uint16_t base,
                                              std::span<std::uint8_t> to);

// Two-digit bytes apart by white space, any number a line.
std::optional<HexError> ReadHexBytes(std::string_view text, std::vector<std::uint8_t>& to);

}  // namespace etacs::defs
