#pragma once
// What a test reads from a UART behind the program's back: the divisor,
// with DLAB set only for the read and LCR put back as it was.

#include <cstdint>

#include "platform/IoBus.h"

namespace etacs::support {

inline std::uint16_t ReadDivisor(platform::IoBus& bus, std::uint16_t base) {
    constexpr std::uint16_t kLcr = 3;
    constexpr std::uint8_t kDlab = 0x80;
    const std::uint8_t lcr = bus.In(base + kLcr);
    bus.Out(base + kLcr, lcr | kDlab);
    const auto divisor = static_cast<std::uint16_t>(bus.In(base) | bus.In(base + 1) << 8);
    bus.Out(base + kLcr, lcr);
    return divisor;
}

}  // namespace etacs::support
