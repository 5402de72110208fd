#include "sim/Telephone.h"

#include <algorithm>

#include "sim/Codes.h"

namespace etacs::sim {

using platform::kNever;

namespace {
constexpr int kEntryKeys = 3;
}  // namespace

Telephone::Telephone(Memory memory, Faults faults)
    : memory_(std::move(memory)), faults_(std::move(faults)) {}

void Telephone::PowerUp(std::int64_t now_us) {
    if (mode_ != Mode::Off) return;
    now_us_ = std::max(now_us_, now_us);
    baud_ = kStartBaud;
    EnterService(now_us_);
}

void Telephone::PowerDown() {
    mode_ = Mode::Off;
    EndTransfer();
    out_.Clear();
    baud_ = kStartBaud;
    traffic_due_us_ = kNever;
    entry_keys_ = 0;
    type_queries_ = 0;
    leave_keys_ = 0;
}

void Telephone::EnterService(std::int64_t at_us) {
    mode_ = Mode::Idle;
    entry_keys_ = 0;
    Emit(handset_.ServiceDisplay(), at_us);
    traffic_due_us_ = at_us + kTrafficPeriodUs;
}

void Telephone::Emit(std::span<const std::uint8_t> bytes, std::int64_t ready_us) {
    if (faults_.silent) return;
    for (std::uint8_t b : bytes) out_.Send(b, baud_, ready_us);
}

void Telephone::Answer(std::span<const std::uint8_t> bytes, std::int64_t arrived_us) {
    Emit(bytes, arrived_us + kAnswerLatencyUs);
}

void Telephone::Answer(std::initializer_list<std::uint8_t> bytes, std::int64_t arrived_us) {
    Answer(std::span<const std::uint8_t>(bytes.begin(), bytes.size()), arrived_us);
}

void Telephone::ReceiveFromPc(std::uint8_t byte, std::int64_t now_us) {
    Advance(now_us);
    if (trace_) trace_(true, byte, now_us_);
    if (faults_.silent) return;
    switch (mode_) {
    case Mode::Off:
        break;
    case Mode::Idle:
        IdleByte(byte, now_us_);
        break;
    case Mode::Test:
        TestByte(byte, now_us_);
        break;
    }
}

void Telephone::IdleByte(std::uint8_t byte, std::int64_t at_us) {
    // An exchange is going on: the display keeps still until it is over.
    traffic_due_us_ = at_us + kTrafficPeriodUs;
    if (byte == key::kTestEntry) {
        if (++entry_keys_ == kEntryKeys) EnterTestMode(at_us);
        return;
    }
    entry_keys_ = 0;
    Answer(handset_.Key(byte, memory_), at_us);
}

void Telephone::Advance(std::int64_t now_us) {
    for (;;) {
        const std::int64_t due = std::min(traffic_due_us_, transfer_due_us_);
        if (due > now_us) break;
        now_us_ = std::max(now_us_, due);
        if (due == transfer_due_us_) {
            transfer_due_us_ = kNever;
            TransferTimedOut();
        } else {
            RunTraffic(due, now_us);
        }
    }
    now_us_ = std::max(now_us_, now_us);
}

void Telephone::RunTraffic(std::int64_t due_us, std::int64_t now_us) {
    Emit(handset_.Traffic(), due_us);
    // Far behind (nobody advanced the telephone for a while): one change
    // stands for all that were missed, not a burst of them.
    std::int64_t next = due_us + kTrafficPeriodUs;
    if (next <= now_us) next = now_us + kTrafficPeriodUs;
    traffic_due_us_ = next;
}

std::int64_t Telephone::NextDueUs() const {
    return std::min(NextEventUs(), out_.FrontEndUs());
}

std::int64_t Telephone::NextEventUs() const {
    return std::min(traffic_due_us_, transfer_due_us_);
}

// The display change is foreseen when nothing comes before it: a
// receiver that hears of bytes by its interrupt need not wake for the moment
// the telephone decides to send them, only for the interrupt.
bool Telephone::TrafficForeseen() const {
    return mode_ != Mode::Off && !faults_.silent && traffic_due_us_ != kNever &&
           traffic_due_us_ < transfer_due_us_;
}

std::int64_t Telephone::NextUnforeseenUs() const {
    return TrafficForeseen() ? transfer_due_us_ : NextEventUs();
}

std::optional<Telephone::Output> Telephone::Pending(std::size_t i) const {
    if (i < out_.Size()) return out_.At(i);
    if (!TrafficForeseen()) return std::nullopt;
    // As Emit will queue them: back to back from the display's moment, or
    // from the end of what is still on its way out.
    const std::vector<std::uint8_t> traffic = handset_.NextTraffic();
    const std::size_t k = i - out_.Size();
    if (k >= traffic.size()) return std::nullopt;
    const std::int64_t char_us = OutputQueue::CharTimeUs(baud_);
    const std::int64_t start_us = std::max(traffic_due_us_, out_.LineFreeUs());
    return Output{traffic[k], baud_, start_us + static_cast<std::int64_t>(k + 1) * char_us};
}

std::optional<Telephone::Output> Telephone::TakeOutput(std::int64_t now_us) {
    std::optional<Output> out = out_.Take(now_us);
    if (out && trace_) trace_(false, out->byte, out->end_us);
    return out;
}

}  // namespace etacs::sim
