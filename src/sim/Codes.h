#pragma once
// The bytes of the cable as the telephone knows them: handset keys, test
// mode commands and the speed table. The display stream's codes are in
// DisplayText.h.

#include <array>
#include <cstdint>

namespace etacs::sim {

namespace key {
inline constexpr std::uint8_t kDigit1 = 0xC1;  // 0xC1..0xC9 are the digits 1..9
inline constexpr std::uint8_t kDigit9 = 0xC9;
inline constexpr std::uint8_t kDigit0 = 0xCA;
inline constexpr std::uint8_t kStar = 0xCB;
inline constexpr std::uint8_t kHash = 0xCC;
inline constexpr std::uint8_t kClear = 0xE0;
inline constexpr std::uint8_t kRecall = 0xE3;
inline constexpr std::uint8_t kModeOn = 0xE7;
inline constexpr std::uint8_t kModeOff = 0xEF;
inline constexpr std::uint8_t kRelease = 0xED;
inline constexpr std::uint8_t kSend = 0xF2;
inline constexpr std::uint8_t kEnd = 0xF4;
inline constexpr std::uint8_t kTestEntry = 0xDF;  // three in a row
// The MODE layer: the digits (0xD1..0xD9, 0 as 0xDA), *, #, CLR and R/s.
inline constexpr std::uint8_t kModeDigit1 = 0xD1;
inline constexpr std::uint8_t kModeDigit9 = 0xD9;
inline constexpr std::uint8_t kModeDigit0 = 0xDA;
inline constexpr std::uint8_t kModeStar = 0xDB;
inline constexpr std::uint8_t kModeHash = 0xDC;
inline constexpr std::uint8_t kModeClear = 0xEE;
inline constexpr std::uint8_t kModeRecall = 0xEB;

// The character a dialling key adds to the number; '\0' for any other byte.
constexpr char DigitOfKey(std::uint8_t code) {
    if (code >= kDigit1 && code <= kDigit9) return static_cast<char>('1' + (code - kDigit1));
    if (code == kDigit0) return '0';
    if (code == kStar) return '*';
    if (code == kHash) return '#';
    return '\0';
}
}  // namespace key

namespace command {
inline constexpr std::uint8_t kTypeQuery = 0xAB;  // three in a row
inline constexpr std::uint8_t kSpeed = 0x22;
inline constexpr std::uint8_t kReadArea = 0x5B;
inline constexpr std::uint8_t kWriteArea = 0x5C;
inline constexpr std::uint8_t kAck = 0xBB;
inline constexpr std::uint8_t kEndOfBlock = 0xBD;
inline constexpr std::uint8_t kEsn = 0x4D;
inline constexpr std::uint8_t kEsnArm = 0x2F;
inline constexpr std::uint8_t kEsnFirstDigit = 0xD0;
inline constexpr std::uint8_t kEsnNextDigit = 0xE5;
inline constexpr std::uint8_t kEsnByte = 0x06;  // followed by 2..5
inline constexpr std::uint8_t kEsnFirstIndex = 0x02;
inline constexpr std::uint8_t kEsnDone = 0x00;
inline constexpr std::uint8_t kLeave = 0x63;
}  // namespace command

// The telephone's line speeds, the key that selects each and the display
// code it answers with once it runs at that speed.
struct SpeedStep {
    std::uint8_t key;
    std::uint32_t baud;
    std::uint8_t reply;
};
inline constexpr std::array<SpeedStep, 5> kSpeedSteps = {{
    {0xCA, 600, 10},
    {0xC1, 1200, 1},
    {0xC2, 2400, 2},
    {0xC3, 4800, 3},
    {0xC4, 9600, 4},
}};

}  // namespace etacs::sim
