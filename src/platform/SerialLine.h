#pragma once
// The far side of a UART: what is on the cable. A host tty, the simulated
// telephone, or nothing at all. The UART model paces characters at its own
// speed; a line only carries whole characters and modem signals.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/EventSource.h"

namespace etacs::platform {

enum class Parity : std::uint8_t { None, Odd, Even, Mark, Space };

struct LineSettings {
    std::uint32_t baud = 0;  // 0: the divisor is 0, the line keeps its previous speed
    std::uint8_t data_bits = 8;
    std::uint8_t stop_bits = 1;
    Parity parity = Parity::None;
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

struct ModemOutputs {
    bool dtr = false;
    bool rts = false;
    friend bool operator==(const ModemOutputs&, const ModemOutputs&) = default;
};

struct ModemInputs {
    bool cts = false;
    bool dsr = false;
    bool ri = false;
    bool dcd = false;
    friend bool operator==(const ModemInputs&, const ModemInputs&) = default;
};

// One character as the receiver sees it.
struct LineChar {
    std::uint8_t byte = 0;
    bool parity_error = false;
    bool framing_error = false;
    bool is_break = false;
};

// A character on its way and the moment its last bit is in.
struct LineArrival {
    LineChar c;
    std::int64_t end_us = 0;
};

class SerialLine : public EventSource {
public:
    // Called when the program first touches the UART. False: no device
    // answers there, and Failure() says why (empty for a deliberate "none").
    virtual bool Open() = 0;
    // Gives the device back with its settings restored; idempotent.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual std::string Failure() const { return {}; }
    // Open, but the device has hung up or gone (an adapter pulled out): the
    // next touch closes it and opens the path again, where a device plugged
    // back in comes back under its name.
    virtual bool IsSilent() const { return false; }

    // Whenever divisor or line control change.
    virtual void Configure(const LineSettings& settings) = 0;
    virtual void SetModemOutputs(ModemOutputs outputs) = 0;
    virtual ModemInputs GetModemInputs() = 0;
    // A character has been completely shifted out at now_us.
    virtual void Transmit(std::uint8_t byte, std::int64_t now_us) = 0;
    // The oldest character that has completely arrived by now_us, if any.
    // A line that delivers bursts (a tty read) spaces them itself, at most
    // one character per char_time_us of the receiving UART.
    virtual std::optional<LineChar> Receive(std::int64_t now_us, std::int64_t char_time_us) = 0;
    // A break condition of the given length starts at now_us.
    virtual void SendBreak(std::int64_t now_us, std::int64_t duration_us) = 0;

    // A line that holds what the receiver has no room for (a host tty, whose
    // input the kernel buffers) keeps a character there while the UART's
    // receiver is full: a program that looks late then finds it waiting, as
    // on the host, instead of losing it to an overrun no wire caused.
    virtual bool HoldsBacklog() const { return false; }

    // A line that knows the characters already on their way (one simulated
    // in this process) names them here, i counting from the one Receive
    // gives next, and leaves their arrivals out of NextDueUs: the UART then
    // wakes only when one would give the program something to notice, and
    // takes the others in, each at its own moment, when it is next looked
    // at. A line that learns of a character only as it comes (a host tty)
    // keeps the default.
    virtual bool KnowsAhead() const { return false; }
    virtual std::optional<LineArrival> Ahead(std::size_t /*i*/) const { return std::nullopt; }
};

// No device: nothing answers at the address.
class NoLine final : public SerialLine {
public:
    bool Open() override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    void Configure(const LineSettings&) override {}
    void SetModemOutputs(ModemOutputs) override {}
    ModemInputs GetModemInputs() override { return {}; }
    void Transmit(std::uint8_t, std::int64_t) override {}
    std::optional<LineChar> Receive(std::int64_t, std::int64_t) override { return std::nullopt; }
    void SendBreak(std::int64_t, std::int64_t) override {}
    bool Service(std::int64_t) override { return false; }
};

}  // namespace etacs::platform
