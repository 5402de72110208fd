#pragma once
// A line in front of another that holds what arrives until the UART takes
// it, as a host tty's input buffer does: what came meanwhile is read when
// the PC next looks, and handed out from then on at the receiver's pacing,
// so a program that looks late finds it waiting instead of an overrun
// FIFO. Every speed set on it is recorded with its moment.

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/Clock.h"
#include "platform/SerialLine.h"

namespace etacs::support {

class BufferedLine final : public platform::SerialLine {
public:
    struct SpeedChange {
        std::int64_t at_us;
        std::uint32_t baud;
    };

    // Pre: inner and clock outlive this line.
    BufferedLine(platform::SerialLine& inner, const platform::Clock& clock)
        : inner_(inner), clock_(clock) {}

    bool Open() override { return inner_.Open(); }
    void Close() override { inner_.Close(); }
    bool IsOpen() const override { return inner_.IsOpen(); }
    bool IsSilent() const override { return inner_.IsSilent(); }
    void Configure(const platform::LineSettings& settings) override {
        if (settings.baud != 0 && (speeds.empty() || speeds.back().baud != settings.baud))
            speeds.push_back({clock_.NowUs(), settings.baud});
        inner_.Configure(settings);
    }
    void SetModemOutputs(platform::ModemOutputs outputs) override {
        inner_.SetModemOutputs(outputs);
    }
    platform::ModemInputs GetModemInputs() override { return inner_.GetModemInputs(); }
    void Transmit(std::uint8_t byte, std::int64_t now_us) override {
        inner_.Transmit(byte, now_us);
    }
    std::optional<platform::LineChar> Receive(std::int64_t now_us,
                                              std::int64_t char_time_us) override {
        if (held_.empty()) return std::nullopt;
        const std::int64_t due = std::max(held_.front().end_us, last_us_ + char_time_us);
        if (due > now_us) return std::nullopt;
        const platform::LineChar c = held_.front().c;
        held_.pop_front();
        last_us_ = due;
        return c;
    }
    void SendBreak(std::int64_t now_us, std::int64_t duration_us) override {
        inner_.SendBreak(now_us, duration_us);
    }
    bool HoldsBacklog() const override { return true; }
    std::int64_t NextDueUs() const override {
        std::int64_t due = inner_.NextDueUs();
        if (const auto next = inner_.Ahead(0)) due = std::min(due, next->end_us);
        return due;
    }
    bool Service(std::int64_t now_us) override {
        const bool inner_active = inner_.Service(now_us);
        return Take(now_us) || inner_active;
    }

    std::vector<SpeedChange> speeds;

private:
    // Everything the inner line has completely delivered by now_us, read
    // now, as a tty read would get it.
    bool Take(std::int64_t now_us) {
        bool took = false;
        while (const std::optional<platform::LineChar> c = inner_.Receive(now_us, 0)) {
            held_.push_back({*c, now_us});
            took = true;
        }
        return took;
    }

    platform::SerialLine& inner_;
    const platform::Clock& clock_;
    std::deque<platform::LineArrival> held_;
    std::int64_t last_us_ = 0;
};

}  // namespace etacs::support
