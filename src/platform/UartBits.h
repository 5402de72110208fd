#pragma once
// Register offsets, bits and codes of the 8250-family UARTs, and the unit
// the model keeps time in. Private to Uart.cpp and UartLine.cpp.

#include <cstddef>
#include <cstdint>

namespace etacs::platform::uart_bits {

inline constexpr std::uint16_t kRbrThr = 0;  // DLL with DLAB
inline constexpr std::uint16_t kIer = 1;     // DLM with DLAB
inline constexpr std::uint16_t kIirFcr = 2;
inline constexpr std::uint16_t kLcr = 3;
inline constexpr std::uint16_t kMcr = 4;
inline constexpr std::uint16_t kLsr = 5;
inline constexpr std::uint16_t kMsr = 6;
inline constexpr std::uint16_t kScr = 7;
inline constexpr std::uint16_t kLastOffset = 7;

inline constexpr std::uint8_t kFloatingBus = 0xFF;
inline constexpr std::uint32_t kBaseClockHz = 115200;

// Time inside the model: 1/144 µs. One half bit at divisor 1 (1/230400 s)
// is exactly 625 of these.
inline constexpr std::int64_t kFinePerUs = 144;
inline constexpr std::int64_t kFinePerHalfBitAtDivisor1 = 625;
inline constexpr std::int64_t RoundToUs(std::int64_t fine) {
    return (fine + kFinePerUs / 2) / kFinePerUs;
}
inline constexpr std::int64_t CeilToUs(std::int64_t fine) {
    return (fine + kFinePerUs - 1) / kFinePerUs;
}

namespace ier {
inline constexpr std::uint8_t kRxData = 0x01;
inline constexpr std::uint8_t kThre = 0x02;
inline constexpr std::uint8_t kLineStatus = 0x04;
inline constexpr std::uint8_t kModem = 0x08;
inline constexpr std::uint8_t kMask = 0x0F;
}  // namespace ier

namespace iir {
inline constexpr std::uint8_t kNone = 0x01;
inline constexpr std::uint8_t kLineStatus = 0x06;
inline constexpr std::uint8_t kRxData = 0x04;
inline constexpr std::uint8_t kTimeout = 0x0C;
inline constexpr std::uint8_t kThre = 0x02;
inline constexpr std::uint8_t kModem = 0x00;
inline constexpr std::uint8_t kSourceMask = 0x0F;
inline constexpr std::uint8_t kFifo16550 = 0x80;
inline constexpr std::uint8_t kFifo16550A = 0xC0;
}  // namespace iir

namespace fcr {
inline constexpr std::uint8_t kEnable = 0x01;
inline constexpr std::uint8_t kClearRx = 0x02;
inline constexpr std::uint8_t kClearTx = 0x04;
inline constexpr int kTriggerShift = 6;
inline constexpr std::size_t kTriggerLevels[4] = {1, 4, 8, 14};
}  // namespace fcr

namespace lcr {
inline constexpr std::uint8_t kWordMask = 0x03;
inline constexpr std::uint8_t kTwoStop = 0x04;
inline constexpr std::uint8_t kParity = 0x08;
inline constexpr std::uint8_t kEven = 0x10;
inline constexpr std::uint8_t kStick = 0x20;
inline constexpr std::uint8_t kBreak = 0x40;
inline constexpr std::uint8_t kDlab = 0x80;
}  // namespace lcr

namespace mcr {
inline constexpr std::uint8_t kDtr = 0x01;
inline constexpr std::uint8_t kRts = 0x02;
inline constexpr std::uint8_t kOut1 = 0x04;
inline constexpr std::uint8_t kOut2 = 0x08;
inline constexpr std::uint8_t kLoop = 0x10;
inline constexpr std::uint8_t kOutputs = 0x0F;
inline constexpr std::uint8_t kMask = 0x1F;
}  // namespace mcr

namespace lsr {
inline constexpr std::uint8_t kDataReady = 0x01;
inline constexpr std::uint8_t kOverrun = 0x02;
inline constexpr std::uint8_t kParity = 0x04;
inline constexpr std::uint8_t kFraming = 0x08;
inline constexpr std::uint8_t kBreak = 0x10;
inline constexpr std::uint8_t kErrors = 0x1E;
inline constexpr std::uint8_t kThre = 0x20;
inline constexpr std::uint8_t kTemt = 0x40;
inline constexpr std::uint8_t kFifoError = 0x80;
}  // namespace lsr

namespace msr {
inline constexpr std::uint8_t kDcts = 0x01;
inline constexpr std::uint8_t kDdsr = 0x02;
inline constexpr std::uint8_t kTeri = 0x04;
inline constexpr std::uint8_t kDdcd = 0x08;
inline constexpr std::uint8_t kCts = 0x10;
inline constexpr std::uint8_t kDsr = 0x20;
inline constexpr std::uint8_t kRi = 0x40;
inline constexpr std::uint8_t kDcd = 0x80;
}  // namespace msr

// In loopback the modem inputs are wired to the outputs.
inline constexpr std::uint8_t LoopbackInputs(std::uint8_t mcr_value) {
    std::uint8_t bits = 0;
    if (mcr_value & mcr::kRts) bits |= msr::kCts;
    if (mcr_value & mcr::kDtr) bits |= msr::kDsr;
    if (mcr_value & mcr::kOut1) bits |= msr::kRi;
    if (mcr_value & mcr::kOut2) bits |= msr::kDcd;
    return bits;
}

}  // namespace etacs::platform::uart_bits
