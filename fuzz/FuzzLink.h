#pragma once
// The protocol object on COM1 in virtual time, with a line that plays back
// the fuzzer's bytes as the telephone's. Aborts on a broken invariant so
// the fuzzer reports it.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ScriptedLine.h"
#include "link/PhoneProtocol.h"
#include "platform/Pc.h"
#include "platform/Uart.h"
#include "serial/UartDriver.h"

namespace etacs::fuzz {

class FuzzLink {
public:
    static constexpr std::uint16_t kCom1 = 0x3F8;

    FuzzLink()
        : uart_(platform::UartModel::U16550A, kCom1, 4, clock_, pc_.Bus().Controllers(), line) {
        pc_.Bus().Attach(kCom1, 8, uart_);
        pc_.AddSource(uart_);
        driver_ = std::make_unique<serial::UartDriver>(pc_);
        phone_ = std::make_unique<link::PhoneProtocol>(*driver_);
        // The fastest speed the link uses: the most bytes per virtual second.
        if (!phone_->OpenPort(1, 9600)) Fail("the port did not open");
    }
    ~FuzzLink() {
        phone_.reset();
        driver_.reset();
        pc_.RemoveSource(uart_);
        pc_.Bus().Detach(uart_);
    }

    link::PhoneProtocol& Phone() { return *phone_; }
    platform::Pc& Machine() { return pc_; }

    [[noreturn]] static void Fail(const char* what) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }

    support::ScriptedLine line;

private:
    platform::VirtualClock clock_{10LL * 3600 * 1'000'000};
    platform::HeadlessPresenter presenter_;
    platform::Pc pc_{presenter_, clock_, platform::CommandLine{}};
    platform::Uart uart_;
    std::unique_ptr<serial::UartDriver> driver_;
    std::unique_ptr<link::PhoneProtocol> phone_;
};

}  // namespace etacs::fuzz
