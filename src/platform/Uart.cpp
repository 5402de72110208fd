// The register side of the UART: what each port access reads and changes,
// and the one place that decides the interrupt. Time, the transmitter and
// receiver and the line are in UartLine.cpp.

#include "platform/Uart.h"

#include "platform/UartBits.h"

namespace etacs::platform {

using namespace uart_bits;

Uart::Uart(UartModel model, std::uint16_t base, int irq, Clock& clock, Pic& pic, SerialLine& line)
    : model_(model), base_(base), irq_(irq), clock_(clock), pic_(pic), line_(line) {}

Uart::~Uart() {
    ReleaseLine();
    if (irq_level_) pic_.SetLine(irq_, false);
}

// Every access first brings the chip up to the present, so that what it
// answers is what a real chip would answer at that moment.
std::uint8_t Uart::ReadPort(std::uint16_t port) {
    const std::uint16_t offset = static_cast<std::uint16_t>(port - base_);
    const std::int64_t now = clock_.NowUs();
    if (offset > kLastOffset || !Touch(now)) return kFloatingBus;
    Advance(now);
    const std::uint8_t value = ReadRegister(offset);
    UpdateInterrupt();
    return value;
}

void Uart::WritePort(std::uint16_t port, std::uint8_t value) {
    const std::uint16_t offset = static_cast<std::uint16_t>(port - base_);
    const std::int64_t now = clock_.NowUs();
    if (offset > kLastOffset || !Touch(now)) return;
    Advance(now);
    WriteRegister(offset, value);
    UpdateInterrupt();
}

std::uint8_t Uart::ReadRegister(std::uint16_t offset) {
    const bool dlab = lcr_ & lcr::kDlab;
    switch (offset) {
    case kRbrThr:
        return dlab ? dll_ : ReadRbr();
    case kIer:
        return dlab ? dlm_ : ier_;
    case kIirFcr:
        return ReadIir();
    case kLcr:
        return lcr_;
    case kMcr:
        return mcr_;
    case kLsr:
        return ReadLsr();
    case kMsr:
        return ReadMsr();
    default:
        return model_ == UartModel::U8250B ? kFloatingBus : scr_;
    }
}

void Uart::WriteRegister(std::uint16_t offset, std::uint8_t value) {
    const bool dlab = lcr_ & lcr::kDlab;
    switch (offset) {
    case kRbrThr:
        if (dlab) {
            WriteDivisor(false, value);
        } else {
            WriteThr(value);
        }
        return;
    case kIer:
        if (dlab) {
            WriteDivisor(true, value);
        } else {
            WriteIer(value);
        }
        return;
    case kIirFcr:
        WriteFcr(value);
        return;
    case kLcr:
        WriteLcr(value);
        return;
    case kMcr:
        WriteMcr(value);
        return;
    case kScr:
        scr_ = value;
        return;
    default:
        return;  // LSR is a factory test port, MSR is read only
    }
}

std::uint8_t Uart::ReadRbr() {
    if (rx_fifo_.Empty()) return rbr_last_;  // the buffer keeps its last character
    rbr_last_ = rx_fifo_.Pop().byte;
    timeout_pending_ = false;
    rx_activity_us_ = now_us_;
    if (rx_held_) {
        // What the line held comes in on the receiver's schedule from where
        // it stopped, so a backlog catches up as fast as the chip allows.
        rx_held_ = false;
        rx_poll_us_ = now_us_;
    }
    if (!rx_fifo_.Empty()) LoadHeadErrors();
    return rbr_last_;
}

std::uint8_t Uart::ReadIir() {
    const std::uint8_t value = iir_;
    if ((value & iir::kSourceMask) == iir::kThre) thre_pending_ = false;
    return value;
}

std::uint8_t Uart::ReadLsr() {
    std::uint8_t value = lsr_errors_;
    if (!rx_fifo_.Empty()) value |= lsr::kDataReady;
    if (tx_fifo_.Empty()) value |= lsr::kThre;
    if (TransmitIdle()) value |= lsr::kTemt;
    if (fifo_enabled_ && fifo_error_) value |= lsr::kFifoError;
    lsr_errors_ = 0;
    // The head's errors are the ones this read reports; bit 7 stays only for
    // a later character that still carries one.
    fifo_error_ = false;
    for (std::size_t i = 1; i < rx_fifo_.Size(); ++i) fifo_error_ |= rx_fifo_.At(i).errors != 0;
    return value;
}

std::uint8_t Uart::ReadMsr() {
    PollModemInputs();
    const std::uint8_t value = msr_inputs_ | msr_deltas_;
    msr_deltas_ = 0;
    return value;
}

void Uart::WriteThr(std::uint8_t value) {
    thre_pending_ = false;
    if (tx_fifo_.Size() < FifoCapacity()) {
        tx_fifo_.Push(value);
    } else if (!fifo_enabled_) {
        tx_fifo_.At(0) = value;  // THR still full: the new byte replaces the old
    }
    // The write takes the THRE request away; the byte moving on into an idle
    // shift register makes a new one, so the controller sees a fresh edge.
    UpdateInterrupt();
    StartTransmit(now_us_ * kFinePerUs);
}

void Uart::WriteIer(std::uint8_t value) {
    const std::uint8_t old = ier_;
    ier_ = value & ier::kMask;
    // Drivers start transmitting by enabling THRE with nothing to send and
    // rely on the request coming at once.
    if ((ier_ & ier::kThre) && !(old & ier::kThre) && tx_fifo_.Empty()) thre_pending_ = true;
}

void Uart::WriteFcr(std::uint8_t value) {
    if (model_ == UartModel::U8250B || model_ == UartModel::U16450) return;  // no such register
    const bool enable = value & fcr::kEnable;
    if (enable != fifo_enabled_) {
        fifo_enabled_ = enable;
        ClearReceiveFifo();
        ClearTransmitFifo();
    }
    if (!enable) return;
    if (value & fcr::kClearRx) ClearReceiveFifo();
    if (value & fcr::kClearTx) ClearTransmitFifo();
    trigger_level_ = fcr::kTriggerLevels[value >> fcr::kTriggerShift];
}

void Uart::WriteLcr(std::uint8_t value) {
    const std::uint8_t old = lcr_;
    lcr_ = value;
    if ((old ^ value) & lcr::kBreak) {
        if (value & lcr::kBreak) {
            break_start_us_ = now_us_;
        } else if (Loopback()) {
            Accept({0, lsr::kBreak}, now_us_);
        } else {
            line_.SendBreak(break_start_us_, now_us_ - break_start_us_);
        }
    }
    SendSettings();
}

void Uart::WriteMcr(std::uint8_t value) {
    const bool was_loopback = Loopback();
    mcr_ = value & mcr::kMask;
    if (Loopback()) {
        SetModemInputBits(LoopbackInputs(mcr_));
    } else if (was_loopback) {
        PollModemInputs();  // the cable's lines again
    }
    SendModemOutputs();
}

void Uart::WriteDivisor(bool high, std::uint8_t value) {
    (high ? dlm_ : dll_) = value;
    const std::uint16_t divisor = static_cast<std::uint16_t>(dlm_ << 8 | dll_);
    if (divisor != 0) divisor_ = divisor;  // 0 would be no speed at all: keep the last
    SendSettings();
}

// The chip's interrupt logic in one place, highest priority first. Called
// after every register access and every step of time, so the line to the
// controller always matches the registers.
void Uart::UpdateInterrupt() {
    std::uint8_t source = iir::kNone;
    if ((ier_ & ier::kLineStatus) && (lsr_errors_ & lsr::kErrors)) {
        source = iir::kLineStatus;
    } else if ((ier_ & ier::kRxData) && RxDataReady()) {
        source = iir::kRxData;
    } else if ((ier_ & ier::kRxData) && timeout_pending_) {
        source = iir::kTimeout;
    } else if ((ier_ & ier::kThre) && thre_pending_) {
        source = iir::kThre;
    } else if ((ier_ & ier::kModem) && msr_deltas_) {
        source = iir::kModem;
    }
    std::uint8_t fifo_bits = 0;
    if (fifo_enabled_)
        fifo_bits = model_ == UartModel::U16550A ? iir::kFifo16550A : iir::kFifo16550;
    iir_ = source | fifo_bits;
    // OUT2 is the card's gate between INTR and the bus; loopback forces it shut.
    const bool level = source != iir::kNone && (mcr_ & mcr::kOut2) && !Loopback();
    if (level == irq_level_) return;
    irq_level_ = level;
    pic_.SetLine(irq_, level);
}

bool Uart::Loopback() const {
    return mcr_ & mcr::kLoop;
}

bool Uart::RxDataReady() const {
    return fifo_enabled_ ? rx_fifo_.Size() >= trigger_level_ : !rx_fifo_.Empty();
}

std::size_t Uart::FifoCapacity() const {
    return fifo_enabled_ ? kUartFifoDepth : 1;
}

LineSettings Uart::CurrentSettings() const {
    LineSettings s;
    s.baud = kBaseClockHz / divisor_;
    s.data_bits = static_cast<std::uint8_t>(5 + (lcr_ & lcr::kWordMask));
    s.stop_bits = (lcr_ & lcr::kTwoStop) ? 2 : 1;
    if (!(lcr_ & lcr::kParity)) {
        s.parity = Parity::None;
    } else if (lcr_ & lcr::kStick) {
        s.parity = (lcr_ & lcr::kEven) ? Parity::Space : Parity::Mark;
    } else {
        s.parity = (lcr_ & lcr::kEven) ? Parity::Even : Parity::Odd;
    }
    return s;
}

// In units of 1/144 µs, so that character times at every divisor are exact
// and back-to-back characters do not drift.
std::int64_t Uart::CharTimeFine() const {
    const int data_bits = 5 + (lcr_ & lcr::kWordMask);
    int half_bits = 2 * (1 + data_bits + ((lcr_ & lcr::kParity) ? 1 : 0));
    if (!(lcr_ & lcr::kTwoStop)) {
        half_bits += 2;
    } else {
        half_bits += data_bits == 5 ? 3 : 4;  // 1.5 stop bits with 5-bit words
    }
    return static_cast<std::int64_t>(half_bits) * divisor_ * kFinePerHalfBitAtDivisor1;
}

std::int64_t Uart::CharTimeUs() const {
    return RoundToUs(CharTimeFine());
}

}  // namespace etacs::platform
