#include "link/PhoneLink.h"

#include "platform/Clock.h"
#include "platform/Pc.h"
#include "serial/AsyncStatus.h"
#include "serial/UartPort.h"

namespace etacs::link {

namespace {
constexpr std::uint8_t kNoParity = 0;
constexpr std::uint8_t kFifoTriggerLevel = 8;
}  // namespace

PhoneLink::~PhoneLink() {
    // Whoever listens is gone by now: the derived classes end first.
    LinkChanged = nullptr;
    ClosePort();
}

bool PhoneLink::OpenPort(std::uint16_t port, std::uint32_t baud) {
    FinishPause();
    if (port_) ClosePort();
    // The program asks for COM1 and COM2; the driver's table has COM1-COM8,
    // and any other number has no UART.
    if (port < 1 || port > 8) {
        serial::AsyncStatus = serial::status::NoUart;
        NoteLinkChange();
        return false;
    }
    port_ =
        serial::UartPort::Create(driver_, static_cast<std::uint8_t>(port - 1), baud, kNoParity, 8,
                                 1, kReceiveBuffer, kTransmitBuffer, serial::option::Default);
    if (serial::AsyncStatus != serial::status::Ok || !port_) {
        port_.reset();
        NoteLinkChange();
        return false;
    }
    if (driver_.UartType(port_->BaseAddress(), false) == serial::UartKind::U16550A)
        driver_.SetFifo(port_->BaseAddress(), true, kFifoTriggerLevel);
    speed_ = baud;
    NoteLinkChange();
    return true;
}

void PhoneLink::ClosePort() {
    FinishPause();
    if (!port_) return;
    // FIFO off whatever the UART is: FCR 0x01 then 0x00.
    if (const std::uint16_t base = port_->BaseAddress()) driver_.SetFifo(base, false, 0);
    port_.reset();
    NoteLinkChange();
}

void PhoneLink::SendByte(std::uint8_t b) {
    FinishPause();
    if (port_) port_->PutChar(b);
}

bool PhoneLink::ReceiveByte(std::uint8_t& b) {
    if (!port_ || !port_->CharReady()) return false;
    port_->GetChar(b);
    ++bytes_received_;
    return true;
}

void PhoneLink::SetPortSpeed(std::uint32_t baud) {
    FinishPause();
    if (!port_) return;
    port_->SetSpeed(baud);
    speed_ = baud;
    NoteLinkChange();
}

void PhoneLink::DeferClosing(std::vector<ClosingStep> steps,
                             std::optional<std::uint32_t> baud_after) {
    FinishPause();
    pause_.steps = std::move(steps);
    pause_.next = 0;
    pause_.baud_after = baud_after;
    if (pause_.steps.empty()) pause_.steps.push_back({});
    pause_.until_us = platform::NextTickUs(driver_.Machine().Time().NowUs(), pause_.steps[0].ticks);
    driver_.Machine().AddSource(pause_);
}

void PhoneLink::FinishPause() {
    // Each entry services the closing, which moves on by itself when a step
    // is due; the idle wait in between sleeps until then.
    while (pause_.Pending()) driver_.Machine().Ticks();
}

bool PhoneLink::Pause::Service(std::int64_t now_us) {
    if (!Pending() || now_us < until_us) return false;
    link.EndStep(now_us);
    return true;
}

// A wait of n ticks ends at the n-th change of the count after its start,
// as a loop that watches the count would see it; a step's bytes go out at
// the first look after that, and the next step counts from there.
void PhoneLink::EndStep(std::int64_t now_us) {
    const ClosingStep& step = pause_.steps[pause_.next];
    if (port_)
        for (const std::uint8_t b : step.bytes) port_->PutChar(b);
    if (++pause_.next < pause_.steps.size()) {
        pause_.until_us = platform::NextTickUs(now_us, pause_.steps[pause_.next].ticks);
        return;
    }
    EndPause();
}

void PhoneLink::EndPause() {
    driver_.Machine().RemoveSource(pause_);
    if (!pause_.baud_after || !port_) return;
    port_->SetSpeed(*pause_.baud_after);
    speed_ = *pause_.baud_after;
    NoteLinkChange();
}

}  // namespace etacs::link
