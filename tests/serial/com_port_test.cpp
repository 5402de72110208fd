/*
 * Tests the port object that sits above the UART driver: creation, speed changes, string and block
 * transfers, draining and the status registers. The tests use port index 0, and where a card is
 * needed they put a scripted one at 0x3F8. Outcomes are read from the global AsyncStatus, which a
 * later port call can overwrite, so it is checked right after the call it belongs to.
 */
#include <gtest/gtest.h>

#include "SerialFixture.h"
#include "serial/ComPort.h"
#include "serial/UartPort.h"

namespace etacs::serial {
namespace {

class ComPortTest : public testing::SerialFixture {
protected:
    // Whole strings only, terminators removed, room checked before sending.
    static constexpr std::uint16_t kStrict = 0x0070;
    std::unique_ptr<UartPort> Open(std::uint16_t options = kStrict) {
        return UartPort::Create(*driver, 0, 9600, 0, 8, 1, 100, 100, options);
    }
};

TEST_F(ComPortTest, ConstructionFailsCleanlyWithTheReason) {
    // No UART is attached for either call, yet the first one reports the buffer size: 9 is one
    // below the minimum of 10, and the sizes are checked before the hardware is looked for.
    EXPECT_EQ(UartPort::Create(*driver, 0, 600, 0, 8, 1, 9, 100, option::Default), nullptr);
    EXPECT_EQ(AsyncStatus, status::BufferSizeOutOfRange);
    EXPECT_EQ(UartPort::Create(*driver, 0, 600, 0, 8, 1, 100, 100, option::Default), nullptr);
    EXPECT_EQ(AsyncStatus, status::NoUart);
}

TEST_F(ComPortTest, SetSpeedKeepsTheFramingAndRefusesTooFast) {
    auto& line = AddUart(0x3F8, 4);
    auto port = UartPort::Create(*driver, 0, 600, 2, 7, 2, 100, 100, option::Default);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->BaseAddress(), 0x3F8);
    port->SetSpeed(9600);
    EXPECT_EQ(line.settings.back(), (platform::LineSettings{9600, 7, 2, platform::Parity::Even}));
    const auto configured = line.settings.size();
    // 230400 is above the 115200 limit. The refusal must come before any register is written, so
    // the line sees no new settings and the framing stays as it was.
    port->SetSpeed(230400);
    EXPECT_EQ(AsyncStatus, status::BaudOutOfRange);
    EXPECT_EQ(line.settings.size(), configured);
    // 7 data bits give 0x02, two stop bits 0x04, parity enabled 0x08 and even parity 0x10,
    // together 0x1E.
    EXPECT_EQ(port->LineControlBits(), 0x1E);
}

TEST_F(ComPortTest, StringsEndAtATerminatorOrComeBackIncomplete) {
    auto& line = AddUart(0x3F8, 4);
    auto port = Open();
    ASSERT_NE(port, nullptr);
    CharSet cr;
    cr.set('\r');
    std::string s;
    port->GetString(s, 20, cr);
    EXPECT_EQ(AsyncStatus, status::NotEnoughWaiting) << "nothing waiting, no partial reads";

    for (char c : std::string("AT\rOK")) line.incoming.push_back(static_cast<std::uint8_t>(c));
    Run(20);
    port->GetString(s, 20, cr);
    EXPECT_EQ(AsyncStatus, 0);
    EXPECT_EQ(s, "AT");
    // OK is waiting but has no terminator and is shorter than 20, so the call is refused and both
    // characters stay for the next read.
    port->GetString(s, 20, cr);
    EXPECT_EQ(AsyncStatus, status::NotEnoughWaiting);
    port->GetString(s, 2, cr);
    EXPECT_EQ(s, "OK") << "the maximum ends it too";
    port->GetString(s, 0, CharSet{});
    EXPECT_EQ(AsyncStatus, status::AsksForNothing);
}

TEST_F(ComPortTest, BlocksInAndOut) {
    auto& line = AddUart(0x3F8, 4);
    auto port = Open();
    ASSERT_NE(port, nullptr);
    const std::uint8_t data[] = {1, 2, 3, 4, 5};
    std::uint16_t sent = 0;
    port->PutBlockDirect(data, 5, sent);
    EXPECT_EQ(sent, 5);
    std::uint8_t too_much[150] = {};
    // 150 bytes can never fit the 100-byte output buffer. With the room check on, the block is
    // refused whole instead of being cut to what fits.
    port->PutBlock(too_much, 150, sent);
    EXPECT_EQ(AsyncStatus, status::BufferFull);
    EXPECT_EQ(sent, 0);
    port->DrainOutput(18);
    EXPECT_EQ(AsyncStatus, 0);
    EXPECT_EQ(port->OutBufferUsed(), 0);
    Run(5);  // the last two are still in the UART's holding and shift registers
    EXPECT_EQ(line.sent, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));

    line.incoming = {9, 8, 7};
    Run(20);
    std::uint8_t got[8] = {};
    std::uint16_t count = 0;
    port->GetBlockDirect(got, 3, count, CharSet{});
    EXPECT_EQ(count, 3);
    EXPECT_EQ(AsyncStatus, 0);
    EXPECT_EQ(got[0], 9);
    EXPECT_EQ(got[2], 7);
    EXPECT_FALSE(port->CharReady());
}

// A block not yet whole: without partial reads both block reads refuse it
// and take nothing; with them they take what there is and say it is short.
TEST_F(ComPortTest, ABlockNotYetWholeIsTakenOnlyWithPartialReads) {
    auto& line = AddUart(0x3F8, 4);
    using Read = void (ComPort::*)(std::uint8_t*, std::uint16_t, std::uint16_t&, const CharSet&);
    // The member pointer runs both block reads through the same checks, once without partial reads
    // and once with them.
    const struct {
        const char* what;
        Read read;
        std::uint16_t options;
        std::uint16_t status, count;
    } cases[] = {
        {"GetBlock", &ComPort::GetBlock, kStrict, status::NotEnoughWaiting, 0},
        {"GetBlockDirect", &ComPort::GetBlockDirect, kStrict, status::NotEnoughWaiting, 0},
        {"GetBlock, partial", &ComPort::GetBlock, kStrict | option::PartialRead, status::ShortBlock,
         3},
        {"GetBlockDirect, partial", &ComPort::GetBlockDirect, kStrict | option::PartialRead,
         status::ShortBlock, 3},
    };
    for (const auto& c : cases) {
        auto port = Open(c.options);
        ASSERT_NE(port, nullptr) << c.what;
        line.incoming = {9, 8, 7};
        Run(20);
        std::uint8_t got[8] = {};
        // Starts at a value no case expects, so a refused read must itself set the count to 0.
        std::uint16_t count = 99;
        ((*port).*c.read)(got, 8, count, CharSet{});
        EXPECT_EQ(AsyncStatus, c.status) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        EXPECT_EQ(port->InBufferUsed(), 3 - c.count) << c.what << ": what was not taken waits";
        EXPECT_EQ(got[0], c.count ? 9 : 0) << c.what;
    }
}

TEST_F(ComPortTest, DrainOutputRunsOutOfTime) {
    AddUart(0x3F8, 4);
    auto port = UartPort::Create(*driver, 0, 110, 0, 8, 1, 100, 100, kStrict);
    ASSERT_NE(port, nullptr);
    // 50 characters of 10 bits at 110 baud take about 4.5 seconds, so a wait of 2 ends with bytes
    // still queued.
    const std::string text(50, 'x');
    port->PutString(text);
    EXPECT_EQ(AsyncStatus, 0);
    port->DrainOutput(2);
    EXPECT_EQ(AsyncStatus, status::DrainTimeout);
    EXPECT_GT(port->OutBufferUsed(), 0);
}

TEST_F(ComPortTest, ThePortKnowsWhenTheExitStepClosedIt) {
    AddUart(0x3F8, 4);
    platform::ExitChain& exits = pc.Exits();
    // The exit step has to be registered before exits.Run(), which then closes the port while the
    // port object is still alive.
    driver->StartSerialLayer(exits);
    auto port = Open();
    ASSERT_NE(port, nullptr);
    exits.Run();
    EXPECT_EQ(port->BaseAddress(), 0) << "closed, and no freed record is touched";
    port->PutChar(1);
    EXPECT_FALSE(port->CharReady());
}

TEST_F(ComPortTest, StatusBitsAreClearedAfterTheyAreRead) {
    AddUart(0x3F8, 4);
    auto port = Open();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->ModemControlBits() & 0x0B, 0x0B) << "DTR, RTS and OUT2";
    // The first read takes whatever error bits are pending. Reading the register clears them, so
    // the second read must show overrun, parity, framing and break (mask 0x1E) as zero.
    port->LineStatus();
    EXPECT_EQ(port->LineStatus() & 0x1E, 0);
    EXPECT_FALSE(port->UserAbort());
}

}  // namespace
}  // namespace etacs::serial
