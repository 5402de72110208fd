#include "link/PhoneLink.h"

#include "serial/AsyncStatus.h"
#include "serial/UartPort.h"

namespace etacs::link {

namespace {
constexpr std::uint8_t kNoParity = 0;
constexpr std::uint8_t kFifoTriggerLevel = 8;
}  // namespace

PhoneLink::~PhoneLink() {
    ClosePort();
}

bool PhoneLink::OpenPort(std::uint16_t port, std::uint32_t baud) {
    if (port_) ClosePort();
    // The program asks for COM1 and COM2; the driver's table has COM1-COM8,
    // and any other number has no UART.
    if (port < 1 || port > 8) {
        serial::AsyncStatus = serial::status::NoUart;
        return false;
    }
    port_ =
        serial::UartPort::Create(driver_, static_cast<std::uint8_t>(port - 1), baud, kNoParity, 8,
                                 1, kReceiveBuffer, kTransmitBuffer, serial::option::Default);
    if (serial::AsyncStatus != serial::status::Ok || !port_) {
        port_.reset();
        return false;
    }
    if (driver_.UartType(port_->BaseAddress(), false) == serial::UartKind::U16550A)
        driver_.SetFifo(port_->BaseAddress(), true, kFifoTriggerLevel);
    return true;
}

void PhoneLink::ClosePort() {
    if (!port_) return;
    // FIFO off whatever the UART is: FCR 0x01 then 0x00.
    if (const std::uint16_t base = port_->BaseAddress()) driver_.SetFifo(base, false, 0);
    port_.reset();
}

void PhoneLink::SendByte(std::uint8_t b) {
    if (port_) port_->PutChar(b);
}

bool PhoneLink::ReceiveByte(std::uint8_t& b) {
    if (!port_ || !port_->CharReady()) return false;
    port_->GetChar(b);
    return true;
}

void PhoneLink::SetPortSpeed(std::uint32_t baud) {
    if (port_) port_->SetSpeed(baud);
}

}  // namespace etacs::link
