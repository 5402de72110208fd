#include "serial/UartPort.h"

#include "serial/AsyncStatus.h"

namespace etacs::serial {

namespace {
void NotifyNothing(std::uint16_t, std::uint16_t, std::uint16_t) {}
}  // namespace

UartPort::UartPort(UartDriver& driver) : ComPort(driver.Machine()), driver_(driver) {}

std::unique_ptr<UartPort> UartPort::Create(UartDriver& driver, std::uint8_t port_index,
                                           std::uint32_t baud, std::uint8_t parity,
                                           std::uint8_t data_bits, std::uint8_t stop_bits,
                                           std::uint16_t in_size, std::uint16_t out_size,
                                           std::uint16_t options) {
    std::unique_ptr<UartPort> port(new UartPort(driver));
    driver.OpenUart(port->PortData, port_index, baud, parity, data_bits, stop_bits, in_size,
                    out_size, options);
    if (AsyncStatus != status::Ok) {
        const std::uint16_t failure = AsyncStatus;
        port.reset();
        AsyncStatus = failure;
        return nullptr;
    }
    port->PortData->OwnerRef = &port->PortData;
    port->PortIndex = port_index;
    port->Notify = NotifyNothing;
    return port;
}

UartPort::~UartPort() {
    if (PortData) driver_.CloseUart(PortData);
}

PortRecord* UartPort::Live() { return PortData; }

void UartPort::SetLine(std::uint32_t baud, std::uint8_t parity, std::uint8_t data_bits,
                       std::uint8_t stop_bits) {
    if (PortRecord* p = Live()) driver_.SetLine(*p, baud, parity, data_bits, stop_bits);
}

void UartPort::GetLine(std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& data_bits,
                       std::uint8_t& stop_bits, bool from_hardware) {
    if (PortRecord* p = Live()) driver_.GetLine(*p, baud, parity, data_bits, stop_bits, from_hardware);
}

void UartPort::SetModemControl(bool dtr, bool rts) {
    if (PortRecord* p = Live()) driver_.SetModemControl(*p, dtr, rts);
}

void UartPort::GetModemControl(bool& dtr, bool& rts) {
    if (PortRecord* p = Live()) driver_.GetModemControl(*p, dtr, rts);
}

void UartPort::GetChar(std::uint8_t& b) {
    b = 0xFF;
    if (PortRecord* p = Live()) driver_.GetChar(*p, b);
}

void UartPort::PeekChar(std::uint8_t& b, std::uint16_t position) {
    b = 0xFF;
    if (PortRecord* p = Live()) driver_.PeekChar(*p, b, position);
}

void UartPort::PutChar(std::uint8_t b) {
    if (PortRecord* p = Live()) driver_.PutChar(*p, b);
}

void UartPort::StartTransmitter() {
    if (PortRecord* p = Live()) driver_.StartTransmitter(*p);
}

bool UartPort::CharReady() {
    const PortRecord* p = Live();
    return p && driver_.CharReady(*p);
}

bool UartPort::TransmitReady() {
    PortRecord* p = Live();
    return p && driver_.TransmitReady(*p);
}

void UartPort::SendBreak() {
    if (PortRecord* p = Live()) driver_.SendBreak(*p);
}

void UartPort::Activate(bool install_handler) {
    if (PortRecord* p = Live()) driver_.Activate(*p, install_handler);
}

void UartPort::Deactivate(bool restore_vector) {
    if (PortRecord* p = Live()) driver_.Deactivate(*p, restore_vector);
}

void UartPort::SaveUart(SavedRegisters& image) {
    if (PortRecord* p = Live()) driver_.SaveUart(*p, image);
}

void UartPort::RestoreUart(const SavedRegisters& image) {
    PortRecord* p = Live();
    if (!p) return;
    driver_.RestoreUart(*p, image);
    platform::IoBus& bus = driver_.Bus();
    p->LsrValue = bus.In(p->Base + 5);
    p->MsrValue = bus.In(p->Base + 6);
    bus.In(p->Base);
    bus.In(p->Base + 2);
}

void UartPort::GotError(std::uint16_t code) {
    if (PortRecord* p = Live())
        driver_.GotError(*p, code);
    else
        AsyncStatus = code;
}

void UartPort::FlushInput() {
    if (PortRecord* p = Live()) driver_.FlushInput(*p);
}

void UartPort::FlushOutput() {
    if (PortRecord* p = Live()) driver_.FlushOutput(*p);
}

std::uint16_t UartPort::InBufferUsed() {
    const PortRecord* p = Live();
    return p ? driver_.InBufferUsed(*p) : 0;
}

std::uint16_t UartPort::OutBufferUsed() {
    const PortRecord* p = Live();
    return p ? driver_.OutBufferUsed(*p) : 0;
}

std::uint16_t UartPort::InBufferFree() {
    const PortRecord* p = Live();
    return p ? driver_.InBufferFree(*p) : 0;
}

std::uint16_t UartPort::OutBufferFree() {
    const PortRecord* p = Live();
    return p ? driver_.OutBufferFree(*p) : 0;
}

}  // namespace etacs::serial
