/*
 * Tests the phone link from its open, send, receive, speed and close calls down to the UART
 * registers, the interrupt vector and the scripted line. The checks compare the hardware before,
 * during and after an open, because closing must give back the divisor, line control and vector
 * that were found. The driver's port table and handler flags are counted as well, to show that
 * failed, repeated and closed opens leave no entry behind. Registers are read through the bus,
 * independently of the driver.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SerialFixture.h"
#include "UartProbe.h"
#include "link/PhoneLink.h"
#include "platform/ExitChain.h"
#include "platform/SerialLine.h"

namespace etacs::serial::testing {
namespace {

constexpr std::uint16_t kCom1 = 0x3F8;
constexpr std::uint16_t kCom2 = 0x2F8;
// IRQ 0 to 7 arrive at vectors 0x08 to 0x0F, so COM1's IRQ 4 uses 0x0C and COM2's IRQ 3 uses 0x0B.
constexpr std::uint8_t kCom1Vector = 0x0C;
constexpr std::uint8_t kCom2Vector = 0x0B;
constexpr std::uint16_t kLcr = 3;
constexpr std::uint16_t kMcr = 4;
constexpr std::uint16_t kIir = 2;
constexpr std::uint8_t kDtrRtsOut2 = 0x0B;
// Virtual time: generous enough for a handful of characters at 600 baud and
// the FIFO's character time-out after them.
constexpr std::uint32_t kSettleMs = 500;

const platform::LineSettings k600_8N1{600, 8, 1, platform::Parity::None};

void SetDivisorAndLcr(platform::IoBus& bus, std::uint16_t base, std::uint16_t divisor,
                      std::uint8_t lcr) {
    // With bit 7 of the line control register set, the first two addresses reach the divisor latch
    // instead of the data and interrupt enable registers. The last write must have that bit clear,
    // or later data accesses would still hit the latch.
    bus.Out(base + kLcr, 0x80);
    bus.Out(base, static_cast<std::uint8_t>(divisor & 0xFF));
    bus.Out(base + 1, static_cast<std::uint8_t>(divisor >> 8));
    bus.Out(base + kLcr, lcr);
}

std::uint8_t FifoBits(platform::IoBus& bus, std::uint16_t base) {
    // The top two bits of the interrupt identification register both read as one while a 16550A's
    // FIFO is on.
    return bus.In(base + kIir) & 0xC0;
}

class PhoneLinkTest : public SerialFixture {
protected:
    int OpenSlots() const {
        int n = 0;
        // A free slot is a null pointer, so the comparison adds 1 for each open port and 0 for the
        // rest.
        for (const PortRecord* p : driver->PortTable) n += p != nullptr;
        return n;
    }
    int HandlersInUse() const {
        int n = 0;
        for (bool used : driver->HandlerInUse) n += used;
        return n;
    }
    std::vector<std::uint8_t> ReceiveAll() {
        std::vector<std::uint8_t> got;
        std::uint8_t b = 0;
        while (link.ReceiveByte(b)) got.push_back(b);
        return got;
    }

    // The card is on the bus before the link is made. The link refers to the driver and, being a
    // member of the derived class, is gone before the base destructor resets the driver.
    ScriptedLine& com1 = AddUart(kCom1, 4);
    link::PhoneLink link{*driver};
};

TEST_F(PhoneLinkTest, EveryOperationWithoutAPortLeavesTheHardwareAlone) {
    const platform::FarPointer vector = pc.Bus().GetVector(kCom1Vector);
    link.SendByte(0x41);
    link.SetPortSpeed(9600);
    // Set to a value that is neither 0 nor 0xFF; the result that counts here is the false return.
    std::uint8_t b = 0x5A;
    EXPECT_FALSE(link.ReceiveByte(b));
    link.ClosePort();
    Run(50);
    EXPECT_EQ(link.Port(), nullptr);
    // The UART opens its line at the first register access: none happened.
    EXPECT_FALSE(com1.opened);
    EXPECT_TRUE(com1.sent.empty());
    EXPECT_EQ(pc.Bus().GetVector(kCom1Vector), vector);
}

TEST_F(PhoneLinkTest, OpenProgramsTheUartFor600Baud8N1WithLinesRaised) {
    const platform::FarPointer bios_vector = pc.Bus().GetVector(kCom1Vector);
    ASSERT_TRUE(link.OpenPort(1, 600));
    ASSERT_NE(link.Port(), nullptr);
    EXPECT_EQ(AsyncStatus, status::Ok);
    ASSERT_FALSE(com1.settings.empty());
    EXPECT_EQ(com1.settings.back(), k600_8N1);
    EXPECT_EQ(com1.outputs, (platform::ModemOutputs{true, true}));
    platform::IoBus& bus = pc.Bus();
    // 115200 / 600 = 192 = 0x00C0. The 0x03 in line control is 8 data bits, one stop bit and no
    // parity.
    EXPECT_EQ(support::ReadDivisor(bus, kCom1), 0x00C0);
    EXPECT_EQ(bus.In(kCom1 + kLcr), 0x03);
    // The mask ignores the other modem control bits. OUT2 matters because on a PC it gates the
    // UART's interrupt onto the bus.
    EXPECT_EQ(bus.In(kCom1 + kMcr) & kDtrRtsOut2, kDtrRtsOut2);
    EXPECT_NE(bus.GetVector(kCom1Vector), bios_vector) << "no handler on IRQ 4's vector";
}

TEST_F(PhoneLinkTest, OpenPortTwoProgramsComTwoAndLeavesComOneAlone) {
    AddUart(kCom2, 3);
    const platform::FarPointer com1_vector = pc.Bus().GetVector(kCom1Vector);
    const platform::FarPointer com2_vector = pc.Bus().GetVector(kCom2Vector);
    ASSERT_TRUE(link.OpenPort(2, 600));
    // COM1 has a working card too, so a link that ignored the port number would still open
    // successfully; the address, both vectors and COM1's untouched line tell the two apart.
    EXPECT_EQ(link.Port()->BaseAddress(), kCom2);
    EXPECT_EQ(support::ReadDivisor(pc.Bus(), kCom2), 0x00C0);
    EXPECT_NE(pc.Bus().GetVector(kCom2Vector), com2_vector);
    EXPECT_EQ(pc.Bus().GetVector(kCom1Vector), com1_vector);
    EXPECT_FALSE(com1.opened);
}

TEST_F(PhoneLinkTest, BytesGoOutAndComeInInOrder) {
    ASSERT_TRUE(link.OpenPort(1, 600));
    link.SendByte(0x41);
    // One character of 10 bits at 600 baud takes about 17 ms, so 50 ms covers it.
    Run(50);
    EXPECT_EQ(com1.sent, std::vector<std::uint8_t>{0x41});

    // 0xFF is also what a read of an empty buffer gives; it must still arrive.
    const std::vector<std::uint8_t> incoming{0x00, 0x7F, 0x80, 0xFF, 0x0D};
    com1.incoming.assign(incoming.begin(), incoming.end());
    Run(kSettleMs);
    EXPECT_EQ(ReceiveAll(), incoming);
    std::uint8_t b = 0;
    // The false return, not the byte value, is what marks an empty buffer.
    EXPECT_FALSE(link.ReceiveByte(b));
}

TEST_F(PhoneLinkTest, SetPortSpeedReprogramsTheDivisorAndKeeps8N1) {
    ASSERT_TRUE(link.OpenPort(1, 600));
    link.SetPortSpeed(9600);
    // 115200 / 9600 = 12, and the framing set by the open must survive the change.
    EXPECT_EQ(support::ReadDivisor(pc.Bus(), kCom1), 12);
    EXPECT_EQ(pc.Bus().In(kCom1 + kLcr), 0x03);
    ASSERT_FALSE(com1.settings.empty());
    EXPECT_EQ(com1.settings.back(), (platform::LineSettings{9600, 8, 1, platform::Parity::None}));
}

TEST_F(PhoneLinkTest, OpeningTwiceKeepsOnePortAndCloseRestoresTheFirstState) {
    platform::IoBus& bus = pc.Bus();
    // Divisor 0x0030 is 2400 baud and 0x07 is 8 data bits with two stop bits. Both differ from
    // what the open programs, so a restore that did not happen would show.
    SetDivisorAndLcr(bus, kCom1, 0x0030, 0x07);
    const platform::FarPointer vector = bus.GetVector(kCom1Vector);

    ASSERT_TRUE(link.OpenPort(1, 600));
    ASSERT_TRUE(link.OpenPort(1, 600));
    EXPECT_EQ(OpenSlots(), 1);
    EXPECT_EQ(HandlersInUse(), 1);

    link.ClosePort();
    EXPECT_EQ(link.Port(), nullptr);
    EXPECT_EQ(OpenSlots(), 0);
    EXPECT_EQ(HandlersInUse(), 0);
    // A second open that saved the first open's state would bring back the
    // driver's own vector and 600 baud here.
    EXPECT_EQ(bus.GetVector(kCom1Vector), vector);
    EXPECT_EQ(support::ReadDivisor(bus, kCom1), 0x0030);
    EXPECT_EQ(bus.In(kCom1 + kLcr), 0x07);
}

TEST_F(PhoneLinkTest, CloseTurnsTheFifoOffAndDropsTheModemLines) {
    ASSERT_TRUE(link.OpenPort(1, 600));
    // Asserted first, because a FIFO that never came on would make the check after the close
    // meaningless.
    ASSERT_EQ(FifoBits(pc.Bus(), kCom1), 0xC0);
    link.ClosePort();
    EXPECT_EQ(FifoBits(pc.Bus(), kCom1), 0x00);
    EXPECT_EQ(pc.Bus().In(kCom1 + kMcr), 0x00);
    EXPECT_EQ(com1.outputs, (platform::ModemOutputs{false, false}));
}

TEST_F(PhoneLinkTest, OpenFailsWithNoUartWhereNothingAnswers) {
    struct Case {
        const char* what;
        std::uint16_t port;
        bool uart_without_line_at_com2;
    };
    const Case cases[] = {
        {"nothing at COM2", 2, false},
        {"a UART at COM2 with nothing on the cable", 2, true},
        {"port 0", 0, false},
        {"port 9", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::NoLine no_line;
        // The UART is built on each pass but joins the bus only in the case that asks for it. It
        // is a local object, so it must be detached before the pass ends.
        platform::Uart uart(platform::UartModel::U16550A, kCom2, 3, clock, pc.Bus().Controllers(),
                            no_line);
        if (c.uart_without_line_at_com2) pc.Bus().Attach(kCom2, 8, uart);
        // Cleared on each pass, so the NoUart of the previous case cannot satisfy the check below.
        AsyncStatus = status::Ok;
        EXPECT_FALSE(link.OpenPort(c.port, 600));
        EXPECT_EQ(link.Port(), nullptr);
        EXPECT_EQ(AsyncStatus, status::NoUart);
        EXPECT_EQ(OpenSlots(), 0);
        EXPECT_EQ(HandlersInUse(), 0);
        // Closing after a failed open must be harmless, as there is no port to close.
        link.ClosePort();
        pc.Bus().Detach(uart);
    }
    EXPECT_FALSE(com1.opened) << "a failed open touched COM1";
}

class PhoneLinkFifoTest
    : public SerialFixture,
      public ::testing::WithParamInterface<std::pair<platform::UartModel, std::uint8_t>> {
protected:
    // The test parameter is already set when the fixture is constructed, so it can choose the chip
    // model in a member initializer.
    ScriptedLine& com1 = AddUart(kCom1, 4, GetParam().first);
    link::PhoneLink link{*driver};
};

// Only a 16550A's FIFO can be trusted; an early 16550's is left off.
TEST_P(PhoneLinkFifoTest, FifoIsOnOnlyOnA16550A) {
    ASSERT_TRUE(link.OpenPort(1, 600));
    EXPECT_EQ(FifoBits(pc.Bus(), kCom1), GetParam().second);
}

// The second value of each pair is what FifoBits must read after the open: both bits for the
// 16550A, none for the other three.
INSTANTIATE_TEST_SUITE_P(PhoneLinkModels, PhoneLinkFifoTest,
                         ::testing::Values(std::pair{platform::UartModel::U16550A, 0xC0},
                                           std::pair{platform::UartModel::U16550, 0x00},
                                           std::pair{platform::UartModel::U16450, 0x00},
                                           std::pair{platform::UartModel::U8250B, 0x00}));

TEST_F(PhoneLinkTest, SerialLayerExitRestoresTheUartAndTheLinkSurvivesIt) {
    platform::ExitChain& exits = pc.Exits();
    driver->StartSerialLayer(exits);
    platform::IoBus& bus = pc.Bus();
    SetDivisorAndLcr(bus, kCom1, 0x0030, 0x07);
    const platform::FarPointer vector = bus.GetVector(kCom1Vector);

    // Held by pointer so that the link can be destroyed inside the test, after the exit step, and
    // the line checked afterwards.
    auto own = std::make_unique<link::PhoneLink>(*driver);
    ASSERT_TRUE(own->OpenPort(1, 600));
    exits.Run();
    EXPECT_EQ(OpenSlots(), 0);
    EXPECT_EQ(HandlersInUse(), 0);
    EXPECT_EQ(bus.GetVector(kCom1Vector), vector);
    EXPECT_EQ(support::ReadDivisor(bus, kCom1), 0x0030);
    EXPECT_EQ(bus.In(kCom1 + kLcr), 0x07);

    // The link still holds its port object; the exit step has freed the
    // record under it.
    std::uint8_t b = 0;
    own->SendByte(0x41);
    EXPECT_FALSE(own->ReceiveByte(b));
    // Destroying the link must not close the port a second time, now that its record is gone.
    own.reset();
    Run(50);
    EXPECT_TRUE(com1.sent.empty());
}

}  // namespace
}  // namespace etacs::serial::testing
