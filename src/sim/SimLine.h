#pragma once
// The simulated telephone on the far end of a platform serial line, in the
// same process: what the UART model sends reaches the telephone, what the
// telephone sends comes back, both garbled when the two ends run at
// different speeds.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/SerialLine.h"
#include "sim/Telephone.h"

namespace etacs::sim {

class SimLine final : public platform::SerialLine {
public:
    explicit SimLine(Memory memory = DefaultMemory(), Faults faults = {});

    Telephone& Phone() { return phone_; }
    const Telephone& Phone() const { return phone_; }
    // The PC's speed as last configured.
    std::uint32_t PcBaud() const { return pc_baud_; }

    // Answers unless the cable is unplugged. The telephone powers up at the
    // first call after Open that brings a time (Transmit, Receive, Service),
    // since Open has none.
    bool Open() override;
    // The port lets go: the telephone powers down.
    void Close() override;
    bool IsOpen() const override { return open_; }
    std::string Failure() const override;

    // The adapter pulled out, as a USB one is: nothing crosses any more,
    // the line is silent, and it cannot be opened again until PlugIn.
    void Unplug() { unplugged_ = true; }
    void PlugIn() { unplugged_ = false; }
    bool IsSilent() const override { return open_ && unplugged_; }

    // Only the speed matters to the telephone; baud 0 keeps the previous.
    void Configure(const platform::LineSettings& settings) override;
    void SetModemOutputs(platform::ModemOutputs) override {}
    // CTS, DSR and DCD while open: the cable's loop-backs.
    platform::ModemInputs GetModemInputs() override;
    void Transmit(std::uint8_t byte, std::int64_t now_us) override;
    // Only a byte whose last bit is on the line by now_us.
    std::optional<platform::LineChar> Receive(std::int64_t now_us,
                                              std::int64_t char_time_us) override;
    // The telephone takes no notice of a break.
    void SendBreak(std::int64_t, std::int64_t) override {}

    // The telephone's bytes on their way, as the PC's receiver will make
    // them out at its present speed.
    bool KnowsAhead() const override { return true; }
    std::optional<platform::LineArrival> Ahead(std::size_t i) const override;

    // The telephone's own events; its bytes' arrivals are named by Ahead.
    std::int64_t NextDueUs() const override;
    // True when a byte from the telephone is there to be received.
    bool Service(std::int64_t now_us) override;

private:
    void Touch(std::int64_t now_us);

    Telephone phone_;
    bool open_ = false;
    bool unplugged_ = false;
    std::uint32_t pc_baud_ = 9600;  // the UART's speed out of reset
};

// The simulated telephone as a line for the platform's "sim" choice:
// default memory, no faults.
std::unique_ptr<platform::SerialLine> MakeSimLine();

}  // namespace etacs::sim
