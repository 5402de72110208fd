// The driver's line programming: speed and framing, the modem control
// lines, and the UART's interrupt put on and taken off its IRQ.

#include <iterator>

#include "serial/AsyncStatus.h"
#include "serial/Support.h"
#include "serial/UartDriver.h"
#include "serial/UartRegisters.h"

namespace etacs::serial {

namespace {

constexpr std::uint32_t kMinBaud = 110;
// This is also the speed at divisor 1, so SetLine and GetLine divide it to turn speed into divisor
// and back.
constexpr std::uint32_t kMaxBaud = 115200;

// Indexed by parity in the order of ParityName's names. GetLine searches it the other way, from
// bits to index, so the values must stay distinct.
constexpr std::uint8_t kParityBits[5] = {0x00, 0x08, 0x18, 0x28, 0x38};

std::uint8_t LineControl(std::uint8_t parity, std::uint8_t data_bits, std::uint8_t stop_bits) {
    // Values outside the defined ranges have no line control of their own;
    // they are folded into the nearest field value rather than spilling into
    // other bits.
    const std::uint8_t p = kParityBits[parity <= 4 ? parity : 0];
    // Eight data bits give 3; 9 gives 4, which the mask folds to 0, the code for five bits.
    const std::uint8_t d = static_cast<std::uint8_t>((data_bits >= 5 ? data_bits - 5 : 0) & 3);
    const std::uint8_t s = stop_bits == 2 ? reg::LcrTwoStopBits : 0x00;
    return static_cast<std::uint8_t>(p | d | s);
}

}  // namespace

const char* ParityName(std::uint8_t parity) {
    static constexpr const char* kNames[] = {"None", "Odd", "Even", "Mark", "Space"};
    return parity <= 4 ? kNames[parity] : "None";
}

// A UART that never gets there would hang a real driver; a second of
// ticks is far longer than any character takes at 110 baud.
bool UartDriver::WaitLsr(std::uint16_t base, std::uint8_t bits) {
    constexpr std::uint32_t kLimitTicks = 19;
    Timer limit;
    StartTimer(limit, kLimitTicks, pc_.Ticks());
    while ((In(base + reg::Lsr) & bits) != bits) {
        if (TimerExpired(limit, pc_.Ticks())) return false;
    }
    return true;
}

// The values are thrown away: the reads are made because each register drops the interrupt cause
// tied to it.
void UartDriver::DiscardPending(std::uint16_t base) {
    In(base + reg::Lsr);
    In(base + reg::Msr);
    In(base + reg::Data);
    In(base + reg::Iir);
}

void UartDriver::SetLine(PortRecord& p, std::uint32_t baud, std::uint8_t parity,
                         std::uint8_t data_bits, std::uint8_t stop_bits) {
    AsyncStatus = status::Ok;
    if (baud != 0) {
        // A speed out of range leaves the line untouched, framing included. Zero skips this block
        // and keeps the present speed.
        if (baud < kMinBaud || baud > kMaxBaud) {
            GotError(p, status::BaudOutOfRange);
            return;
        }
        // The division truncates: 110 baud gives 1047, sent as low byte 23 and high byte 4. A
        // speed that does not divide evenly runs faster than asked while p.Baud keeps the request:
        // 50000 gives 2, which is 57600.
        const std::uint16_t divisor = static_cast<std::uint16_t>(kMaxBaud / baud);
        // While DLAB is set the data and IER addresses reach the divisor, so the handler must not
        // run until LCR is put back.
        const bool flag = bus_.DisableInterrupts();
        Out(p.Base + reg::Lcr, reg::LcrDlab);
        Out(p.Base + reg::Data, static_cast<std::uint8_t>(divisor & 0xFF));
        Out(p.Base + reg::Ier, static_cast<std::uint8_t>(divisor >> 8));
        Out(p.Base + reg::Lcr, p.LcrValue);
        bus_.RestoreInterrupts(flag);
        p.Baud = baud;
    }
    p.LcrValue = LineControl(parity, data_bits, stop_bits);
    Out(p.Base + reg::Lcr, p.LcrValue);
    p.Parity = parity;
    p.DataBits = data_bits;
    p.StopBits = stop_bits;
    // After a speed change, the errors gathered so far are overwritten and a byte received at the
    // old speed is dropped.
    if (baud != 0) {
        p.LsrValue = In(p.Base + reg::Lsr);
        p.MsrValue = In(p.Base + reg::Msr);
        In(p.Base + reg::Data);
        In(p.Base + reg::Iir);
    }
}

void UartDriver::GetLine(PortRecord& p, std::uint32_t& baud, std::uint8_t& parity,
                         std::uint8_t& data_bits, std::uint8_t& stop_bits, bool from_hardware) {
    if (from_hardware) {
        const bool flag = bus_.DisableInterrupts();
        WaitLsr(p.Base, reg::LsrTxEmpty);
        const std::uint8_t lcr = In(p.Base + reg::Lcr);
        Out(p.Base + reg::Lcr, lcr | reg::LcrDlab);
        const std::uint8_t low = In(p.Base + reg::Data);
        const std::uint8_t high = In(p.Base + reg::Ier);
        Out(p.Base + reg::Lcr, lcr);
        bus_.RestoreInterrupts(flag);
        const std::uint32_t divisor = high * 256u + low;
        // A divisor of 12 gives 9600. Zero cannot be divided by and counts as the top speed.
        p.Baud = divisor ? kMaxBaud / divisor : kMaxBaud;
        p.DataBits = static_cast<std::uint8_t>((lcr & reg::LcrWordLength) + 5);
        p.StopBits = (lcr & reg::LcrTwoStopBits) ? 2 : 1;
        // The parity whose bits these are; any other bits (stick or even
        // without enable) are none.
        p.Parity = 0;
        for (std::uint8_t i = 1; i < std::size(kParityBits); ++i)
            if ((lcr & reg::LcrParity) == kParityBits[i]) p.Parity = i;
    }
    baud = p.Baud;
    parity = p.Parity;
    data_bits = p.DataBits;
    stop_bits = p.StopBits;
}

void UartDriver::SetModemControl(PortRecord& p, bool dtr, bool rts) {
    // Built afresh, so MCR bits other than these three are cleared. OUT2 stays on because on a PC
    // it gates the UART's interrupt line.
    p.McrValue =
        static_cast<std::uint8_t>(reg::McrOut2 | (dtr ? reg::McrDtr : 0) | (rts ? reg::McrRts : 0));
    Out(p.Base + reg::Mcr, p.McrValue);
}

void UartDriver::GetModemControl(PortRecord& p, bool& dtr, bool& rts) {
    // SetUpLine needs this call only for McrValue, which Deactivate then writes back with OUT2
    // off.
    p.McrValue = In(p.Base + reg::Mcr);
    dtr = p.McrValue & reg::McrDtr;
    rts = p.McrValue & reg::McrRts;
}

void UartDriver::MaskIrq(std::uint8_t irq, bool masked) {
    const std::uint16_t port = irq < 8 ? reg::PicMasterMask : reg::PicSlaveMask;
    // IRQ 10 gives input 2 of the second controller, bit 0x04; a set bit blocks the input.
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (irq & 7));
    const std::uint8_t mask = In(port);
    Out(port, masked ? (mask | bit) : (mask & ~bit));
}

void UartDriver::Activate(PortRecord& p, bool install_handler) {
    const bool flag = bus_.DisableInterrupts();
    p.IerValue = reg::IerIdle;
    Out(p.Base + reg::Ier, 0);
    Out(p.Base + reg::Ier, reg::IerIdle);
    p.LsrValue = In(p.Base + reg::Lsr);
    p.MsrValue = In(p.Base + reg::Msr);
    In(p.Base + reg::Data);
    In(p.Base + reg::Iir);
    p.Irq = port_info_[p.PortIndex].Irq;
    MaskIrq(p.Irq, true);
    // Interrupt reads this option to decide whether the second controller needs an end of
    // interrupt as well.
    if (p.Irq < 8)
        p.Options &= static_cast<std::uint16_t>(~option::SecondController);
    else
        p.Options |= option::SecondController;
    if (install_handler) bus_.SetVector(p.Vector, entry_address_[p.Handler - 1]);
    MaskIrq(p.Irq, false);
    // Without it no request from the second controller gets through. Deactivate leaves it open,
    // since IRQs 8 to 15 share it.
    if (p.Irq >= 8) MaskIrq(2, false);  // the cascade input
    p.McrValue = In(p.Base + reg::Mcr) | reg::McrOut2;
    Out(p.Base + reg::Mcr, p.McrValue);
    // Lets the next StartTransmitter send at once instead of waiting for a transmit interrupt.
    p.TxIdle = true;
    p.TxInterrupt = false;
    bus_.RestoreInterrupts(flag);
}

// McrValue and Irq must be current, since the registers are written from them. SetUpLine asks for
// the old vector only after the line could not be set; CloseUart puts it back by itself.
void UartDriver::Deactivate(PortRecord& p, bool restore_vector) {
    const bool flag = bus_.DisableInterrupts();
    p.McrValue &= static_cast<std::uint8_t>(~reg::McrOut2);
    Out(p.Base + reg::Mcr, p.McrValue);
    Out(p.Base + reg::Ier, 0);
    DiscardPending(p.Base);
    MaskIrq(p.Irq, true);
    if (restore_vector) bus_.SetVector(p.Vector, SavedVector(p.SavedUart));
    bus_.RestoreInterrupts(flag);
}

}  // namespace etacs::serial
