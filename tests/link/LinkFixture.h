#pragma once
// The protocol object open on COM1 at 600 baud, in virtual time, with
// whatever line a test puts behind the UART.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "ScriptedLine.h"
#include "link/PhoneProtocol.h"
#include "platform/Pc.h"
#include "platform/Uart.h"
#include "serial/AsyncStatus.h"
#include "serial/UartDriver.h"

namespace etacs::link::testing {

inline constexpr std::uint16_t kCom1 = 0x3F8;

using ResponderLine = support::ScriptedLine;

// A frame as the telephone sends it: length, payload, checksum in halves.
inline std::vector<std::uint8_t> FrameBytes(const std::vector<std::uint8_t>& payload) {
    const auto length = static_cast<unsigned>(payload.size());
    std::vector<std::uint8_t> f{static_cast<std::uint8_t>(length / 16),
                                static_cast<std::uint8_t>(length % 16)};
    unsigned sum = f[0] + f[1];
    for (std::uint8_t b : payload) {
        f.push_back(b);
        sum += b;
    }
    f.push_back(static_cast<std::uint8_t>((sum % 256) / 16));
    f.push_back(static_cast<std::uint8_t>(sum % 16));
    return f;
}

// Data bytes as the payload of a nibble-mode frame.
inline std::vector<std::uint8_t> Nibbles(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> n;
    for (std::uint8_t b : data) {
        n.push_back(b / 16);
        n.push_back(b % 16);
    }
    return n;
}

class LinkFixture : public ::testing::Test {
protected:
    LinkFixture() { serial::AsyncStatus = 0; }
    ~LinkFixture() override { Disconnect(); }

    // The fixture keeps the line until the UART has let go of it.
    void Connect(std::unique_ptr<platform::SerialLine> owned) {
        owned_line_ = std::move(owned);
        Connect(*owned_line_);
    }
    // Pre: line is the fixture's own, or outlives the fixture.
    void Connect(platform::SerialLine& line) {
        uart_ = std::make_unique<platform::Uart>(platform::UartModel::U16550A, kCom1, 4, clock,
                                                 pc.Bus().Controllers(), line);
        pc.Bus().Attach(kCom1, 8, *uart_);
        pc.AddSource(*uart_);
        driver_ = std::make_unique<serial::UartDriver>(pc);
        phone_ = std::make_unique<PhoneProtocol>(*driver_);
        ASSERT_TRUE(phone_->OpenPort(1, 600));
    }
    void Disconnect() {
        phone_.reset();
        driver_.reset();
        if (uart_) {
            pc.RemoveSource(*uart_);
            pc.Bus().Detach(*uart_);
            uart_.reset();
        }
    }
    PhoneProtocol& Phone() { return *phone_; }
    void Run(std::uint32_t ms) { pc.Delay(ms); }
    double ElapsedMs(std::int64_t since_us) const {
        return static_cast<double>(clock.NowUs() - since_us) / 1000.0;
    }

    platform::VirtualClock clock{10LL * 3600 * 1'000'000};
    platform::HeadlessPresenter presenter;
    platform::Pc pc{presenter, clock, platform::CommandLine{}};
    // Members of derived fixtures are gone before this destructor runs, so
    // the lines live here.
    ResponderLine line;

private:
    std::unique_ptr<platform::SerialLine> owned_line_;
    std::unique_ptr<platform::Uart> uart_;
    std::unique_ptr<serial::UartDriver> driver_;
    std::unique_ptr<PhoneProtocol> phone_;
};

}  // namespace etacs::link::testing
