#pragma once
// The protocol object on COM1 in virtual time, with a line that plays back
// the fuzzer's bytes as the telephone's, and the checks the link's targets
// share. Aborts on a broken invariant so the fuzzer reports it.

#include <memory>

#include "Invariant.h"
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

    support::ScriptedLine line;

private:
    platform::VirtualClock clock_{10LL * 3600 * 1'000'000};
    platform::HeadlessPresenter presenter_;
    platform::Pc pc_{presenter_, clock_, platform::CommandLine{}};
    platform::Uart uart_;
    std::unique_ptr<serial::UartDriver> driver_;
    std::unique_ptr<link::PhoneProtocol> phone_;
};

// The shape of the handset image the painter relies on, whatever came.
inline void CheckDisplayImage(const link::HandsetDisplay& d) {
    const auto colour = [](std::uint16_t c) {
        switch (c) {
        case 6:
        case 7:
        case 0x87:
        case 4:
        case 0x84:
        case 0x0E:
        case 0x8E:
        case 2:
        case 0x82:
            return true;
        default:
            return false;
        }
    };
    if (d.NumberLine.size() > 32) Fail("number line longer than 32");
    if (d.TextLine.size() != 23) Fail("text line not 23 long");
    if (d.PendingPrefix != 0 && (d.PendingPrefix < 0x60 || d.PendingPrefix > 0x9F))
        Fail("pending prefix outside 0x60-0x9F");
    for (std::uint16_t c : d.PlainLamps)
        if (!colour(c)) Fail("plain lamp colour");
    for (std::uint16_t c : d.ColourLamps)
        if (!colour(c)) Fail("colour lamp colour");
    if ((d.NumberLineBlink | d.TextLineBlink) & ~0x80) Fail("blink word");
}

}  // namespace etacs::fuzz
