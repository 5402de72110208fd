#pragma once
// The control characters the keyboard and the console speak, and the small
// byte helpers every layer above uses.

#include <algorithm>
#include <cstdint>

namespace etacs::platform::chars {

inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kCtrlX = 24;
inline constexpr std::uint8_t kEsc = 27;

// Only a-z: the letters of the code page above 127 are not ASCII's.
constexpr std::uint8_t AsciiUpper(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// A value from a definition or a sum, held to what a byte can say.
constexpr std::uint8_t ToByte(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace etacs::platform::chars
