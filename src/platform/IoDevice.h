#pragma once

#include <cstdint>

namespace etacs::platform {

// Something on the I/O bus that answers port reads and writes.
class IoDevice {
public:
    virtual ~IoDevice() = default;
    virtual std::uint8_t ReadPort(std::uint16_t port) = 0;
    virtual void WritePort(std::uint16_t port, std::uint8_t value) = 0;
};

}  // namespace etacs::platform
