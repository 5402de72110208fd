#include "sim/SimLine.h"

#include <utility>

#include "sim/Garble.h"

namespace etacs::sim {

SimLine::SimLine(Memory memory, Faults faults) : phone_(std::move(memory), std::move(faults)) {}

bool SimLine::Open() {
    if (unplugged_) return false;
    open_ = true;
    return true;
}

std::string SimLine::Failure() const {
    return unplugged_ ? "the simulated telephone's cable is unplugged" : std::string();
}

void SimLine::Close() {
    open_ = false;
    phone_.PowerDown();
}

void SimLine::Configure(const platform::LineSettings& settings) {
    if (settings.baud != 0) pc_baud_ = settings.baud;
}

platform::ModemInputs SimLine::GetModemInputs() {
    if (!open_ || unplugged_) return {};
    return {.cts = true, .dsr = true, .ri = false, .dcd = true};
}

void SimLine::Touch(std::int64_t now_us) {
    if (!phone_.IsOn()) phone_.PowerUp(now_us);
    phone_.Advance(now_us);
}

void SimLine::Transmit(std::uint8_t byte, std::int64_t now_us) {
    if (!open_ || unplugged_) return;
    Touch(now_us);
    // The telephone's receiver makes what it can of the byte, errors and all.
    phone_.ReceiveFromPc(Garble(byte, pc_baud_, phone_.Baud()).byte, now_us);
}

std::optional<platform::LineChar> SimLine::Receive(std::int64_t now_us,
                                                   std::int64_t /*char_time_us*/) {
    if (!open_ || unplugged_) return std::nullopt;
    Touch(now_us);
    const std::optional<Telephone::Output> out = phone_.TakeOutput(now_us);
    if (!out) return std::nullopt;
    return Garble(out->byte, out->baud, pc_baud_);
}

std::optional<platform::LineArrival> SimLine::Ahead(std::size_t i) const {
    if (!open_ || unplugged_) return std::nullopt;
    const std::optional<Telephone::Output> out = phone_.Pending(i);
    if (!out) return std::nullopt;
    return platform::LineArrival{Garble(out->byte, out->baud, pc_baud_), out->end_us};
}

std::int64_t SimLine::NextDueUs() const {
    // What the telephone will send is known ahead (Ahead); the UART wakes
    // for it when its interrupt would come.
    return open_ && !unplugged_ ? phone_.NextUnforeseenUs() : platform::kNever;
}

bool SimLine::Service(std::int64_t now_us) {
    if (!open_ || unplugged_) return false;
    Touch(now_us);
    return phone_.NextDueUs() <= now_us;
}

std::unique_ptr<platform::SerialLine> MakeSimLine() {
    return std::make_unique<SimLine>();
}

}  // namespace etacs::sim
