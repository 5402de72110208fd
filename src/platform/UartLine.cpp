// The time and line side of the UART: opening and giving back the line,
// the transmitter and receiver paced by character times on the clock, the
// modem lines, and what the idle loop needs to sleep until something is due.

#include <algorithm>

#include "platform/Uart.h"
#include "platform/UartBits.h"

namespace etacs::platform {

using namespace uart_bits;

namespace {
// A port the program has closed (no interrupts, no modem outputs) and left
// alone this long is given back, so another program may use the device.
constexpr std::int64_t kReleaseAfterUs = 200'000;
// An absent port looks again only after the program has left it alone this
// long: a technician plugging the cable in and trying again, not every poll.
constexpr std::int64_t kRetryAbsentAfterUs = 1'000'000;
}  // namespace

bool Uart::Touch(std::int64_t now_us) {
    const std::int64_t untouched_us = now_us - last_access_us_;
    last_access_us_ = now_us;
    if (state_ == LineState::Open) {
        if (!line_.IsSilent()) return true;
        // The device has gone since (an adapter pulled out): the chip is the
        // PC's and stays, as with a cable pulled from a real port; only the
        // dead device is let go.
        CloseLine();
        SetModemInputBits(0);
        state_ = LineState::Lost;
        retry_lost_us_ = now_us;
    }
    switch (state_) {
    case LineState::Lost:
        // While the program uses the port it works on, unheard, and the
        // device is looked for now and then; once the program has let the
        // port go, the next open finds the device or finds no port.
        if (!ReadyToRelease()) {
            if (now_us < retry_lost_us_) return true;
            retry_lost_us_ = now_us + kRetryAbsentAfterUs;
            if (!OpenLine()) state_ = LineState::Lost;
            return true;
        }
        break;
    case LineState::Absent:
        if (untouched_us < kRetryAbsentAfterUs) return false;
        break;
    default:
        break;
    }
    return OpenLine();
}

// Pre: the line is not open.
bool Uart::OpenLine() {
    const bool reopening = state_ == LineState::Released || state_ == LineState::Lost;
    if (!line_.Open()) {
        state_ = LineState::Absent;
        return false;
    }
    state_ = LineState::Open;
    // The device knows nothing of what the registers say: tell it all.
    sent_settings_.reset();
    sent_outputs_.reset();
    SendSettings();
    SendModemOutputs();
    rx_poll_us_ = kNever;
    rx_held_ = false;
    PollModemInputs();
    // A chip fresh from reset has seen no change yet; one whose line was only
    // given back did see what changed meanwhile.
    if (!reopening) msr_deltas_ = 0;
    return true;
}

void Uart::CloseLine() {
    line_.Close();
    state_ = LineState::Released;
    rx_poll_us_ = kNever;
    rx_held_ = false;
}

void Uart::ReleaseLine() {
    if (state_ != LineState::Open) return;
    Advance(clock_.NowUs());
    // What the program handed to the chip still goes out, as it would from
    // a real one after the program has ended.
    FlushTransmit();
    CloseLine();
    UpdateInterrupt();
}

void Uart::AddPollFds(std::vector<pollfd>& fds) {
    if (state_ == LineState::Open) line_.AddPollFds(fds);
}

void Uart::Polled(std::span<const pollfd> fds) {
    if (state_ == LineState::Open) line_.Polled(fds);
}

// Invariant: after Service(t), every time returned here is later than t, so
// an idle loop that sleeps until then and services again never spins.
std::int64_t Uart::NextDueUs() const {
    if (!ChipRuns()) return kNever;
    std::int64_t due = std::min(TransmitDueUs(), TimeoutDueUs());
    // For a line that knows its characters ahead, the receiver's pacing is
    // part of when they are due (ArrivalsDueUs).
    const bool knows_ahead = state_ == LineState::Open && line_.KnowsAhead();
    if (!knows_ahead) due = std::min(due, rx_poll_us_);
    if (state_ != LineState::Open) return due;
    if (ReadyToRelease()) due = std::min(due, last_access_us_ + kReleaseAfterUs);
    // A line that knows ahead names only its own events here. For one that
    // does not, a next character already overdue is waiting for the
    // receiver's pacing, which rx_poll_us_ covers.
    const std::int64_t line_due = line_.NextDueUs();
    if (line_due > now_us_) due = std::min(due, line_due);
    if (knows_ahead) due = std::min(due, ArrivalsDueUs());
    return due;
}

bool Uart::Service(std::int64_t now_us) {
    visible_ = false;
    if (state_ == LineState::Open) line_.Service(now_us);
    if (!ChipRuns()) return false;
    Advance(now_us);
    if (state_ == LineState::Open) {
        // Modem lines cannot be waited for, and a wake-up only for them costs
        // more than they are worth: a program polling MSR reads them at each
        // read, one that asked for their interrupt at each wake-up it has
        // anyway (a key, a character, a tick it watches), and at the latest
        // at its next use of the port.
        if ((ier_ & ier::kModem) && !Loopback()) PollModemInputs();
        if (ReadyToRelease() && now_us - last_access_us_ >= kReleaseAfterUs) CloseLine();
    }
    UpdateInterrupt();
    return visible_;
}

// Runs the transmitter, the receiver and the time-out up to to_us, event by
// event in time order, so each happens at its own moment.
void Uart::Advance(std::int64_t to_us) {
    to_us = std::max(to_us, now_us_);
    bool line_stalled = false;
    for (;;) {
        const std::int64_t tx = TransmitDueUs();
        const std::int64_t arrival = line_stalled ? kNever : NextArrivalUs();
        const std::int64_t timeout = TimeoutDueUs();
        const std::int64_t next = std::min({tx, rx_poll_us_, arrival, timeout});
        if (next > to_us) break;
        now_us_ = std::max(now_us_, next);
        if (next == tx) {
            CompleteTransmit();
        } else if (next == rx_poll_us_) {
            PollReceive(next, true);
        } else if (next == arrival) {
            PollReceive(next, false);
            // A line that named a character it then does not give is not
            // asked again before the next look.
            line_stalled = rx_poll_us_ == kNever;
        } else {
            timeout_pending_ = true;
        }
        UpdateInterrupt();
    }
    now_us_ = to_us;
    // Not pacing a stream: whatever has arrived meanwhile may come in now.
    if (rx_poll_us_ == kNever) PollReceive(to_us, false);
    UpdateInterrupt();
}

void Uart::StartTransmit(std::int64_t start_fine) {
    if (tsr_busy_ || tx_fifo_.Empty()) return;
    tsr_byte_ = tx_fifo_.Pop();
    tsr_busy_ = true;
    tsr_done_fine_ = start_fine + CharTimeFine();
    if (tx_fifo_.Empty()) thre_pending_ = true;
}

void Uart::CompleteTransmit() {
    const std::int64_t at_us = RoundToUs(tsr_done_fine_);
    tsr_busy_ = false;
    visible_ = true;
    if (Loopback()) {
        Accept({tsr_byte_, 0}, at_us);
    } else if (state_ == LineState::Open) {
        line_.Transmit(tsr_byte_, at_us);
    }
    // The next byte follows without a gap.
    StartTransmit(tsr_done_fine_);
}

void Uart::FlushTransmit() {
    while (tsr_busy_) CompleteTransmit();
}

void Uart::PollReceive(std::int64_t at_us, bool on_schedule) {
    if (state_ != LineState::Open) {
        rx_poll_us_ = kNever;
        return;
    }
    // Left on the line until a read of RBR makes room (ReadRbr).
    if (line_.HoldsBacklog() && !Loopback() && rx_fifo_.Size() >= FifoCapacity()) {
        rx_poll_us_ = kNever;
        rx_held_ = true;
        return;
    }
    const std::optional<LineChar> c = line_.Receive(at_us, CharTimeUs());
    if (!c) {
        rx_poll_us_ = kNever;
        return;
    }
    // At most one character per character time: the next cannot have ended
    // before this one's end plus its own length.
    const std::int64_t end_fine = on_schedule ? rx_ready_fine_ : at_us * kFinePerUs;
    rx_ready_fine_ = end_fine + CharTimeFine();
    rx_poll_us_ = CeilToUs(rx_ready_fine_);
    // In loopback the receiver hears only the transmitter; the cable's
    // character is lost, as on the chip.
    if (Loopback()) return;
    RxChar rx{c->byte, 0};
    if (c->is_break) {
        rx = {0, lsr::kBreak};
    } else {
        if (c->parity_error) rx.errors |= lsr::kParity;
        if (c->framing_error) rx.errors |= lsr::kFraming;
    }
    Accept(rx, at_us);
}

void Uart::Accept(const RxChar& c, std::int64_t at_us) {
    visible_ = true;
    rx_activity_us_ = at_us;
    if (rx_fifo_.Size() >= FifoCapacity()) {
        lsr_errors_ |= lsr::kOverrun;
        if (fifo_enabled_) return;  // the character in the shift register is lost
        rx_fifo_.At(0) = c;         // the newest overwrites the buffer register
        LoadHeadErrors();
        return;
    }
    rx_fifo_.Push(c);
    if (c.errors) fifo_error_ = true;
    if (rx_fifo_.Size() == 1) LoadHeadErrors();
}

// A character's errors show in LSR when it reaches the head of the FIFO.
void Uart::LoadHeadErrors() {
    lsr_errors_ |= rx_fifo_.At(0).errors;
}

void Uart::ClearReceiveFifo() {
    rx_fifo_.Clear();
    timeout_pending_ = false;
    fifo_error_ = false;
    if (rx_held_) {
        rx_held_ = false;
        rx_poll_us_ = now_us_;
    }
}

void Uart::ClearTransmitFifo() {
    if (!tx_fifo_.Empty()) thre_pending_ = true;
    tx_fifo_.Clear();
    tsr_busy_ = false;
}

void Uart::PollModemInputs() {
    if (Loopback() || state_ != LineState::Open) return;
    const ModemInputs in = line_.GetModemInputs();
    std::uint8_t bits = 0;
    if (in.cts) bits |= msr::kCts;
    if (in.dsr) bits |= msr::kDsr;
    if (in.ri) bits |= msr::kRi;
    if (in.dcd) bits |= msr::kDcd;
    SetModemInputBits(bits);
}

void Uart::SetModemInputBits(std::uint8_t bits) {
    const std::uint8_t changed = bits ^ msr_inputs_;
    std::uint8_t deltas = 0;
    if (changed & msr::kCts) deltas |= msr::kDcts;
    if (changed & msr::kDsr) deltas |= msr::kDdsr;
    if ((changed & msr::kRi) && !(bits & msr::kRi)) deltas |= msr::kTeri;  // trailing edge only
    if (changed & msr::kDcd) deltas |= msr::kDdcd;
    msr_inputs_ = bits;
    msr_deltas_ |= deltas;
    if (deltas) visible_ = true;
}

void Uart::SendSettings() {
    // While DLAB is set the driver is between divisor bytes: the line gets
    // the settings once they are complete, not every half-written step.
    if (state_ != LineState::Open || (lcr_ & lcr::kDlab)) return;
    const LineSettings settings = CurrentSettings();
    if (sent_settings_ == settings) return;
    line_.Configure(settings);
    sent_settings_ = settings;
}

// Loopback forces the output pins inactive: the cable sees DTR and RTS off.
void Uart::SendModemOutputs() {
    if (state_ != LineState::Open) return;
    ModemOutputs outputs;
    if (!Loopback()) {
        outputs.dtr = mcr_ & mcr::kDtr;
        outputs.rts = mcr_ & mcr::kRts;
    }
    if (sent_outputs_ == outputs) return;
    line_.SetModemOutputs(outputs);
    sent_outputs_ = outputs;
}

bool Uart::LineLost() const {
    return state_ == LineState::Lost || (state_ == LineState::Open && line_.IsSilent());
}

bool Uart::ChipRuns() const {
    return state_ == LineState::Open || state_ == LineState::Released || state_ == LineState::Lost;
}

bool Uart::TransmitIdle() const {
    return tx_fifo_.Empty() && !tsr_busy_;
}

bool Uart::ReadyToRelease() const {
    return ier_ == 0 && !(mcr_ & mcr::kOutputs) && TransmitIdle();
}

std::int64_t Uart::TransmitDueUs() const {
    return tsr_busy_ ? RoundToUs(tsr_done_fine_) : kNever;
}

std::int64_t Uart::TimeoutDueUs() const {
    if (!fifo_enabled_ || rx_fifo_.Empty() || timeout_pending_) return kNever;
    return rx_activity_us_ + RoundToUs(4 * CharTimeFine());
}

// The next character a line that knows ahead has on its way, when the
// receiver is not pacing a stream (then rx_poll_us_ takes it in).
std::int64_t Uart::NextArrivalUs() const {
    if (state_ != LineState::Open || rx_poll_us_ != kNever || rx_held_ || !line_.KnowsAhead())
        return kNever;
    const std::optional<LineArrival> next = line_.Ahead(0);
    return next ? std::max(next->end_us, now_us_) : kNever;
}

// When the characters a line knows ahead first give the program something
// to notice. A program that polls the receiver may look at any moment: each
// character is due as it comes. One that has asked for the receive
// interrupt hears of them by it (the trigger level, or each character in a
// chip without FIFO, a time-out, an error at the FIFO's head),
// so until then they wait on the line and come in, each at its own moment,
// when the chip is next looked at, as Advance would have taken them: on the
// receiver's schedule while it paces a stream, else as each ends.
std::int64_t Uart::ArrivalsDueUs() const {
    const bool data_irq = ier_ & ier::kRxData;
    const bool error_irq = ier_ & ier::kLineStatus;
    // In loopback the cable's characters are lost without a trace. Held on
    // the line, they wait for the program's read, which it owes a full FIFO.
    if (state_ != LineState::Open || Loopback() || rx_held_) return kNever;
    std::size_t size = rx_fifo_.Size();
    std::int64_t poll_us = rx_poll_us_;
    std::int64_t ready_fine = rx_ready_fine_;
    std::int64_t last_us = kNever;
    for (std::size_t i = 0; i <= kUartFifoDepth; ++i) {
        const std::optional<LineArrival> next = line_.Ahead(i);
        const bool on_schedule = next && poll_us != kNever && next->end_us <= poll_us;
        const std::int64_t at_us = !next         ? kNever
                                   : on_schedule ? poll_us
                                                 : std::max(next->end_us, now_us_);
        if (last_us != kNever && fifo_enabled_) {
            const std::int64_t timeout_us = last_us + RoundToUs(4 * CharTimeFine());
            if (timeout_us < at_us) return timeout_us;
        }
        if (!next) return kNever;
        if (!data_irq) return at_us;
        const LineChar& c = next->c;
        const bool errors = c.is_break || c.parity_error || c.framing_error;
        if (!fifo_enabled_ || size + 1 >= trigger_level_) return at_us;
        if (error_irq && errors && size == 0) return at_us;
        ++size;
        ready_fine = (on_schedule ? ready_fine : at_us * kFinePerUs) + CharTimeFine();
        poll_us = CeilToUs(ready_fine);
        last_us = at_us;
    }
    // Not reached: the trigger level is within the FIFO's depth, and an
    // overrun comes only after it.
    return last_us;
}

}  // namespace etacs::platform
