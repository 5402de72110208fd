#pragma once
// Owns the one serial port through which the program talks to the
// telephone. Every operation is safe when no port is open.

#include <cstdint>
#include <memory>

#include "serial/ComPort.h"
#include "serial/UartDriver.h"

namespace etacs::link {

class PhoneLink {
public:
    static constexpr std::uint16_t kReceiveBuffer = 4000;
    static constexpr std::uint16_t kTransmitBuffer = 2000;

    explicit PhoneLink(serial::UartDriver& driver) : driver_(driver) {}
    virtual ~PhoneLink();
    PhoneLink(const PhoneLink&) = delete;
    PhoneLink& operator=(const PhoneLink&) = delete;

    // port 1 is COM1, 2 is COM2. False: nothing was opened, and AsyncStatus
    // says why.
    bool OpenPort(std::uint16_t port, std::uint32_t baud);
    void ClosePort();
    // A byte that does not fit into a full transmit buffer is lost.
    void SendByte(std::uint8_t b);
    // False when no port is open or nothing is waiting. Line errors and
    // lost bytes reported with the byte are not passed on.
    bool ReceiveByte(std::uint8_t& b);
    void SetPortSpeed(std::uint32_t baud);

    serial::ComPort* Port() const { return port_.get(); }

protected:
    serial::UartDriver& driver_;

private:
    std::unique_ptr<serial::ComPort> port_;
};

}  // namespace etacs::link
