#include "platform/TracingLine.h"

namespace etacs::platform {

TracingLine::TracingLine(std::unique_ptr<SerialLine> inner, std::string device, TraceWriter& trace,
                         const Clock& clock)
    : inner_(std::move(inner)), device_(std::move(device)), trace_(trace), clock_(clock) {}

bool TracingLine::Open() {
    const bool opened = inner_->Open();
    const std::int64_t now_us = clock_.NowUs();
    if (!opened) {
        // A deliberate "none" has no failure to tell.
        const std::string failure = inner_->Failure();
        if (!failure.empty() && failure != noted_failure_) trace_.Note(failure, now_us);
        noted_failure_ = failure;
        return false;
    }
    noted_failure_.clear();
    settings_.reset();
    outputs_.reset();
    inputs_.reset();
    trace_.Open(device_, now_us);
    return true;
}

void TracingLine::Close() {
    if (!inner_->IsOpen()) {
        inner_->Close();
        return;
    }
    const std::int64_t now_us = clock_.NowUs();
    // A device that went away is closed for it: say why, for whoever reads.
    if (inner_->IsSilent() && !inner_->Failure().empty()) trace_.Note(inner_->Failure(), now_us);
    inner_->Close();
    trace_.Close(now_us);
}

void TracingLine::Configure(const LineSettings& settings) {
    inner_->Configure(settings);
    LineSettings effective = settings;
    // A divisor of 0 leaves the line at its speed.
    if (effective.baud == 0 && settings_) effective.baud = settings_->baud;
    if (settings_ == effective) return;
    settings_ = effective;
    trace_.Speed(effective, clock_.NowUs());
}

void TracingLine::SetModemOutputs(ModemOutputs outputs) {
    inner_->SetModemOutputs(outputs);
    if (!inner_->IsOpen() || outputs_ == outputs) return;
    outputs_ = outputs;
    trace_.Outputs(outputs, clock_.NowUs());
}

ModemInputs TracingLine::GetModemInputs() {
    const ModemInputs inputs = inner_->GetModemInputs();
    if (inner_->IsOpen() && inputs_ != inputs) {
        inputs_ = inputs;
        trace_.Inputs(inputs, clock_.NowUs());
    }
    return inputs;
}

void TracingLine::Transmit(std::uint8_t byte, std::int64_t now_us) {
    inner_->Transmit(byte, now_us);
    trace_.FromPc(byte, now_us);
}

std::optional<LineChar> TracingLine::Receive(std::int64_t now_us, std::int64_t char_time_us) {
    std::optional<LineChar> c = inner_->Receive(now_us, char_time_us);
    if (c) trace_.FromPhone(*c, now_us);
    return c;
}

void TracingLine::SendBreak(std::int64_t now_us, std::int64_t duration_us) {
    inner_->SendBreak(now_us, duration_us);
    trace_.Break(duration_us, now_us);
}

}  // namespace etacs::platform
