#pragma once
// The serial layer's status word: operations leave their result codes here
// and callers look at it afterwards.

#include <cstdint>

namespace etacs::serial {

extern std::uint16_t AsyncStatus;

namespace status {
inline constexpr std::uint16_t Ok = 0;
inline constexpr std::uint16_t NoMemory = 8;
inline constexpr std::uint16_t NoFreeSlot = 2900;
inline constexpr std::uint16_t NothingWaiting = 2922;
inline constexpr std::uint16_t BufferSizeOutOfRange = 8901;
inline constexpr std::uint16_t NoRoutine = 8905;
inline constexpr std::uint16_t NoUart = 8906;
inline constexpr std::uint16_t Overrun = 12901;
inline constexpr std::uint16_t ParityError = 12902;
inline constexpr std::uint16_t FramingError = 12903;
inline constexpr std::uint16_t ShortBlock = 12920;
inline constexpr std::uint16_t BufferFull = 12921;
inline constexpr std::uint16_t NotEnoughWaiting = 12922;
inline constexpr std::uint16_t DrainTimeout = 12923;
inline constexpr std::uint16_t StringIncomplete = 12924;
inline constexpr std::uint16_t StringTooLong = 12925;
inline constexpr std::uint16_t DrainAbandoned = 12926;
inline constexpr std::uint16_t BaudOutOfRange = 18903;
inline constexpr std::uint16_t AsksForNothing = 18904;
inline constexpr std::uint16_t NotBuffered = 18910;
// Codes that went through GotError carry this class.
inline constexpr std::uint16_t ReportedClass = 10000;
}  // namespace status

}  // namespace etacs::serial
