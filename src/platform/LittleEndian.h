#pragma once
// 16-bit numbers as the PC's files keep them: low byte first.

#include <cstdint>
#include <span>

namespace etacs::platform {

// Pre: at + 1 < bytes.size().
inline std::uint16_t ReadWordLE(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Pre: at + 1 < bytes.size().
inline void WriteWordLE(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t v) {
    bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace etacs::platform
