#pragma once
// A serial line that writes what crosses it into a trace and is otherwise
// the line it wraps: each byte at its moment on the line (a transmitted
// one when its last bit is out, a received one when the UART takes it in),
// each open, close, speed and framing, the modem outputs the PC sets and
// the inputs it sees when they change. The times are the PC's clock.

#include <memory>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/SerialLine.h"
#include "platform/TraceWriter.h"

namespace etacs::platform {

class TracingLine final : public SerialLine {
public:
    // device names the line in the trace (a path, "sim"). Pre: clock and
    // trace outlive the line.
    TracingLine(std::unique_ptr<SerialLine> inner, std::string device, TraceWriter& trace,
                const Clock& clock);

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return inner_->IsOpen(); }
    std::string Failure() const override { return inner_->Failure(); }
    bool IsSilent() const override { return inner_->IsSilent(); }

    void Configure(const LineSettings& settings) override;
    void SetModemOutputs(ModemOutputs outputs) override;
    ModemInputs GetModemInputs() override;
    void Transmit(std::uint8_t byte, std::int64_t now_us) override;
    std::optional<LineChar> Receive(std::int64_t now_us, std::int64_t char_time_us) override;
    void SendBreak(std::int64_t now_us, std::int64_t duration_us) override;

    bool HoldsBacklog() const override { return inner_->HoldsBacklog(); }
    bool KnowsAhead() const override { return inner_->KnowsAhead(); }
    std::optional<LineArrival> Ahead(std::size_t i) const override { return inner_->Ahead(i); }

    void AddPollFds(std::vector<pollfd>& fds) override { inner_->AddPollFds(fds); }
    void Polled(std::span<const pollfd> fds) override { inner_->Polled(fds); }
    std::int64_t NextDueUs() const override { return inner_->NextDueUs(); }
    bool Service(std::int64_t now_us) override { return inner_->Service(now_us); }

    SerialLine& Inner() { return *inner_; }

private:
    std::unique_ptr<SerialLine> inner_;
    std::string device_;
    TraceWriter& trace_;
    const Clock& clock_;
    // What the trace last said while open; each open says it all again.
    std::optional<LineSettings> settings_;
    std::optional<ModemOutputs> outputs_;
    std::optional<ModemInputs> inputs_;
    // The last failure noted, so a port retried every second notes it once.
    std::string noted_failure_;
};

}  // namespace etacs::platform
