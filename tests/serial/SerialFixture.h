/*
 * Sets up a simulated PC whose UARTs talk to scripted lines, so serial tests need no hardware and
 * no real time. AddUart puts a card on the bus and returns its line; a test queues incoming bytes
 * there, lets time pass with Run, then looks at what was sent. The driver works on the PC and its
 * cards, so it is created last and destroyed first.
 */
#pragma once
// A PC in virtual time with UARTs on the bus and scripted lines behind them.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "ScriptedLine.h"
#include "platform/Pc.h"
#include "platform/Uart.h"
#include "serial/AsyncStatus.h"
#include "serial/UartDriver.h"

namespace etacs::serial::testing {

using support::ScriptedLine;

struct Card {
    std::unique_ptr<ScriptedLine> line;
    std::unique_ptr<platform::Uart> uart;
};

class SerialFixture : public ::testing::Test {
protected:
    SerialFixture() {
        pc.Memory().SetOnFailure(platform::Heap::OnFailure::ReturnNothing);
        AsyncStatus = 0;
    }
    ~SerialFixture() override {
        // The driver goes first, while the cards still answer on the bus; the cards then leave the
        // PC before they are freed.
        driver.reset();
        for (Card& c : cards) {
            pc.RemoveSource(*c.uart);
            pc.Bus().Detach(*c.uart);
        }
    }
    void TearDown() override {
        EXPECT_EQ(pc.Bus().FaultyDeliveries(), 0) << "an interrupt ran with interrupts disabled";
    }

    ScriptedLine& AddUart(std::uint16_t base, int irq,
                          platform::UartModel model = platform::UartModel::U16550A) {
        Card c;
        c.line = std::make_unique<ScriptedLine>();
        c.uart = std::make_unique<platform::Uart>(model, base, irq, clock, pc.Bus().Controllers(),
                                                  *c.line);
        pc.Bus().Attach(base, 8, *c.uart);
        pc.AddSource(*c.uart);
        cards.push_back(std::move(c));
        // The line is held by pointer, so this reference stays valid when a later AddUart makes
        // the vector move its cards.
        return *cards.back().line;
    }
    // Lets virtual time pass with every device serviced and interrupts delivered.
    void Run(std::uint32_t ms) { pc.Delay(ms); }

    platform::VirtualClock clock{10LL * 3600 * 1'000'000};
    platform::HeadlessPresenter presenter;
    platform::Pc pc{presenter, clock, platform::CommandLine{}};
    std::vector<Card> cards;
    std::unique_ptr<UartDriver> driver = std::make_unique<UartDriver>(pc);
};

}  // namespace etacs::serial::testing
