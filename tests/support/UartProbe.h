#pragma once
// What a test reads from a UART behind the program's back: the divisor,
// with DLAB set only for the read and LCR put back as it was.

#include <cstdint>

#include "platform/IoBus.h"
#include "serial/UartRegisters.h"

namespace etacs::support {

inline std::uint16_t ReadDivisor(platform::IoBus& bus, std::uint16_t base) {
    namespace reg = serial::reg;
    const std::uint8_t lcr = bus.In(base + reg::Lcr);
    bus.Out(base + reg::Lcr, lcr | reg::LcrDlab);
    const auto divisor =
        static_cast<std::uint16_t>(bus.In(base + reg::Data) | bus.In(base + reg::Ier) << 8);
    bus.Out(base + reg::Lcr, lcr);
    return divisor;
}

}  // namespace etacs::support
