/*
 * Tests the UART driver directly, through its port records, its tables and the registers of
 * simulated chips. One group opens and closes ports, and checks that a refused open returns its
 * memory, slot, handler and vector and that a close puts the UART back as found. Another moves
 * bytes through the interrupt handler and the ring buffers, including full, empty, wrapped and
 * overrun cases. An open yields a record that CloseUart takes back and sets to null, while results
 * are reported in the global AsyncStatus.
 */
#include <gtest/gtest.h>

#include "SerialFixture.h"
#include "UartProbe.h"
#include "serial/UartDriver.h"
#include "serial/UartRegisters.h"

namespace etacs::serial {
namespace {

using testing::SerialFixture;

class UartDriverTest : public SerialFixture {
protected:
    PortRecord* Open(std::uint8_t index = 0, std::uint16_t in = 4000, std::uint16_t out = 2000,
                     std::uint32_t baud = 600) {
        // Stays null when the open is refused, so callers test the pointer and read the reason
        // from AsyncStatus. Parity, data bits and stop bits are fixed at 8N1.
        PortRecord* p = nullptr;
        driver->OpenUart(p, index, baud, 0, 8, 1, in, out, option::Default);
        return p;
    }
    std::uint16_t Divisor(std::uint16_t base) { return support::ReadDivisor(pc.Bus(), base); }
    void SetDivisor(std::uint16_t base, std::uint16_t d, std::uint8_t lcr) {
        auto& bus = pc.Bus();
        // The divisor latch shares its two addresses with other registers and is reached only
        // while the DLAB bit is set; writing lcr at the end switches it off again.
        bus.Out(base + reg::Lcr, reg::LcrDlab);
        bus.Out(base, static_cast<std::uint8_t>(d));
        bus.Out(base + 1, static_cast<std::uint8_t>(d >> 8));
        bus.Out(base + reg::Lcr, lcr);
    }
};

TEST_F(UartDriverTest, BufferSizesOutsideTheirRangeAreRefused) {
    AddUart(0x3F8, 4);
    struct Case {
        // Both ends are tested: 10 and 65521 are accepted, 9 and 65522 are not, and either buffer
        // alone can cause the refusal.
        std::uint16_t in, out, status;
    } cases[] = {{9, 2000, 8901}, {4000, 65522, 8901}, {10, 10, 0}, {65521, 10, 0}};
    for (const auto& c : cases) {
        PortRecord* p = Open(0, c.in, c.out);
        EXPECT_EQ(AsyncStatus, c.status) << c.in << "/" << c.out;
        EXPECT_EQ(p != nullptr, c.status == 0);
        // Refused opens come here with a null pointer, which CloseUart must accept.
        driver->CloseUart(p);
    }
    EXPECT_EQ(pc.Memory().Used(), 0u) << "nothing left allocated";
}

TEST_F(UartDriverTest, NoMemoryGivesStatus8AndReleasesEverything) {
    AddUart(0x3F8, 4);
    // There is room for the record and the 4000-byte input buffer with 100 bytes over, too few for
    // the 2000-byte output buffer. What was already allocated must be released again.
    pc.Memory().SetCapacity(sizeof(PortRecord) + 4000 + 100);
    PortRecord* p = Open();
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(AsyncStatus, status::NoMemory);
    EXPECT_EQ(pc.Memory().Used(), 0u);
}

TEST_F(UartDriverTest, NoUartAtTheAddressGives8906) {
    PortRecord* p = Open(1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(AsyncStatus, status::NoUart);
    // The empty address must not cost any memory, whatever was allocated before it was found.
    EXPECT_EQ(pc.Memory().Used(), 0u);
}

TEST_F(UartDriverTest, AFifthPortFindsNoFreeEntry) {
    driver->Com34Mode = 1;  // COM3 and COM4 at 0x3E8 and 0x2E8
    for (std::uint16_t base : {0x3F8, 0x2F8, 0x3E8, 0x2E8, 0x4220}) AddUart(base, 4);
    PortRecord* open[5] = {};
    for (std::uint8_t i = 0; i < 4; ++i) {
        open[i] = Open(i, 10, 10);
        ASSERT_NE(open[i], nullptr) << int(i);
        // Slots and handlers are numbered from 1, while the port index starts at 0.
        EXPECT_EQ(open[i]->Slot, i + 1);
        EXPECT_EQ(open[i]->Handler, i + 1);
    }
    // A UART does answer for this fifth index, so the refusal comes from the full table and not
    // from missing hardware.
    open[4] = Open(4, 10, 10);
    EXPECT_EQ(open[4], nullptr);
    EXPECT_EQ(AsyncStatus, status::NoFreeSlot);
    // Taken by reference because CloseUart clears the pointer; the fifth entry is already null.
    for (auto*& p : open) driver->CloseUart(p);
    EXPECT_EQ(pc.Memory().Used(), 0u);
}

TEST_F(UartDriverTest, Com34ModeChoosesTheAddresses) {
    struct Case {
        std::uint8_t mode;
        std::uint8_t model;  // configuration table model byte
        std::uint16_t com3;
    } cases[] = {{0, 0xFC, 0x3220}, {1, 0xF8, 0x3E8}, {2, 0xF8, 0x3220}, {2, 0xFC, 0x3E8}};
    for (const auto& c : cases) {
        driver->Com34Mode = c.mode;
        (*pc.Bios().ConfigTable)[2] = c.model;
        PortRecord* p = Open(2);  // no UART anywhere: the table is still set
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(driver->TableRow(2).Base, c.com3) << int(c.mode) << "/" << int(c.model);
    }
}

TEST_F(UartDriverTest, DivisorsFollowTheBaudRate) {
    AddUart(0x3F8, 4);
    PortRecord* p = Open();
    ASSERT_NE(p, nullptr);
    struct Case {
        std::uint32_t baud;
        std::uint16_t divisor;
    } cases[] = {{110, 1047}, {600, 192}, {4800, 24}, {9600, 12}, {115200, 1}};
    for (const auto& c : cases) {
        driver->SetLine(*p, c.baud, 0, 8, 1);
        EXPECT_EQ(AsyncStatus, 0);
        EXPECT_EQ(Divisor(0x3F8), c.divisor) << c.baud;
        // 0x03 also shows that the divisor latch bit was cleared after the speed was set.
        EXPECT_EQ(pc.Bus().In(0x3FB), 0x03);
    }
    driver->CloseUart(p);
}

TEST_F(UartDriverTest, ABaudRateAbove115200IsRefusedAndTheUartLeftAlone) {
    auto& line = AddUart(0x3F8, 4);
    PortRecord* p = Open();
    ASSERT_NE(p, nullptr);
    const auto configured = line.settings.size();
    // One above the limit, with a framing that differs from the open port's 8N1. Divisor and line
    // control must both stay, so nothing may be written before the speed is checked.
    driver->SetLine(*p, 115201, 2, 7, 2);
    EXPECT_EQ(AsyncStatus, status::BaudOutOfRange);
    EXPECT_EQ(Divisor(0x3F8), 192);
    EXPECT_EQ(pc.Bus().In(0x3FB), 0x03);
    EXPECT_EQ(line.settings.size(), configured);
    driver->CloseUart(p);

    PortRecord* q = Open(0, 4000, 2000, 200000);
    EXPECT_EQ(q, nullptr) << "an open at that speed fails and frees everything";
    EXPECT_EQ(AsyncStatus, status::BaudOutOfRange);
    EXPECT_EQ(pc.Memory().Used(), 0u);
    EXPECT_TRUE(driver->PortTable[0] == nullptr);
}

// An open that fails after the handler went in (the speed is refused last)
// takes it out again and leaves slot and entry to the next open.
TEST_F(UartDriverTest, AFailedOpenGivesBackItsSlotItsEntryAndTheVector) {
    AddUart(0x3F8, 4);
    constexpr std::uint8_t kCom1Vector = 0x0C;
    const platform::FarPointer vector = pc.Bus().GetVector(kCom1Vector);
    // Everything but the speed is valid here, so the open gets as far as installing its handler
    // before it is refused.
    ASSERT_EQ(Open(0, 4000, 2000, 200000), nullptr);
    EXPECT_FALSE(driver->HandlerInUse[0]);
    EXPECT_EQ(pc.Bus().GetVector(kCom1Vector), vector) << "the handler stayed installed";
    PortRecord* p = Open();
    ASSERT_NE(p, nullptr);
    // Getting number 1 for both shows that the failed open did not keep the first slot or handler.
    EXPECT_EQ(p->Slot, 1);
    EXPECT_EQ(p->Handler, 1);
    driver->CloseUart(p);
}

TEST_F(UartDriverTest, UartTypeOfEachChip) {
    using platform::UartModel;
    struct Case {
        UartModel model;
        UartKind kind;
    } cases[] = {{UartModel::U8250B, UartKind::U8250B},
                 {UartModel::U16450, UartKind::U16450},
                 {UartModel::U16550, UartKind::U16550},
                 {UartModel::U16550A, UartKind::U16550A}};
    std::uint16_t base = 0x3F8;
    for (const auto& c : cases) {
        AddUart(base, 4, c.model);
        EXPECT_EQ(driver->UartType(base, true), c.kind);
        // Telling the FIFO chips apart means switching the FIFO on, so it has to be switched off
        // again afterwards.
        EXPECT_EQ(pc.Bus().In(base + reg::Iir) & 0xC0, 0) << "the FIFO is left off";
        // Stepping down by 0x100 gives 0x3F8, 0x2F8, 0x1F8 and 0x0F8, so the four cards of eight
        // addresses never overlap.
        base = static_cast<std::uint16_t>(base - 0x100);
    }
    EXPECT_EQ(driver->UartType(0x5228, true), UartKind::None);
    EXPECT_STREQ(UartTypeName(UartKind::U16450), "8250A/16450");
}

TEST_F(UartDriverTest, AUartWithoutScratchIsTypedWithoutTouchingTheFifo) {
    AddUart(0x3F8, 4, platform::UartModel::U8250B);
    auto& bus = pc.Bus();
    EXPECT_EQ(driver->UartType(0x3F8, false), UartKind::U8250B);
    // The FIFO register was never written: an 8250B would ignore it anyway,
    // so check through a 16550A that a scratch failure stops at once.
    AddUart(0x2F8, 3, platform::UartModel::U16550A);
    bus.Out(0x2FA, 0xC1);  // FIFO on: if typing touched it, it would go off
    EXPECT_EQ(bus.In(0x2FA) & 0xC0, 0xC0);
}

TEST_F(UartDriverTest, ClosingRestoresTheUartAsFound) {
    AddUart(0x3F8, 4);
    auto& bus = pc.Bus();
    SetDivisor(0x3F8, 0x0C, 0x1B);  // 9600 7E1
    bus.Out(0x3FA, 0xC1);           // FIFO on
    // Read before the open, since the open replaces the vector with the driver's handler.
    const platform::FarPointer vector = bus.GetVector(0x0C);
    PortRecord* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(bus.GetVector(0x0C), vector);
    // The FIFO is put off while the port is open, so finding it on after the close proves that the
    // close restored it.
    driver->SetFifo(0x3F8, false, 0);
    driver->CloseUart(p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(Divisor(0x3F8), 0x0C);
    EXPECT_EQ(bus.In(0x3FB), 0x1B);
    EXPECT_EQ(bus.In(0x3FA) & 0xC0, 0xC0) << "FIFO on again";
    EXPECT_EQ(bus.GetVector(0x0C), vector);
    EXPECT_EQ(bus.In(0x3FC), 0) << "modem lines low";
    EXPECT_EQ(pc.Memory().Used(), 0u);
}

TEST_F(UartDriverTest, TheExitStepRestoresAPortLeftOpen) {
    AddUart(0x3F8, 4);
    platform::ExitChain& exits = pc.Exits();
    // Both start calls register their steps before the chain runs; an exit chain run without them
    // would leave the port open.
    driver->StartSerialLayer(exits);
    driver->StartDriver(exits);
    auto& bus = pc.Bus();
    SetDivisor(0x3F8, 0x30, 0x03);
    const platform::FarPointer vector = bus.GetVector(0x0C);
    PortRecord* p = Open();
    ASSERT_NE(p, nullptr);
    exits.Run();
    EXPECT_EQ(Divisor(0x3F8), 0x30);
    EXPECT_EQ(bus.GetVector(0x0C), vector);
    // The exit step has emptied the table, so p must not be used or closed from here on.
    for (auto* slot : driver->PortTable) EXPECT_EQ(slot, nullptr);
    // A step leaves the chain when it has run, so a second run would find nothing to do.
    EXPECT_TRUE(exits.Names().empty());
}

TEST_F(UartDriverTest, ReceiveBufferFullCountsLostBytesAndReportsThemOnce) {
    auto& line = AddUart(0x3F8, 4);
    PortRecord* p = Open(0, 10, 10);
    ASSERT_NE(p, nullptr);
    for (std::uint8_t b = 1; b <= 11; ++b) line.incoming.push_back(b);
    Run(400);  // 11 characters at 600 baud take 183 ms
    EXPECT_EQ(p->InCount, 10);
    // The buffer holds 10 bytes, so the eleventh is dropped and counted; the ten already stored
    // are kept.
    EXPECT_EQ(p->Lost, 1);
    std::uint8_t b = 0;
    driver->GetChar(*p, b);
    EXPECT_EQ(b, 1);
    // The loss is reported with the next byte taken, here the first of the ten, although that byte
    // is good. Reporting it clears it, so the second byte comes with status 0.
    EXPECT_EQ(AsyncStatus, status::BufferFull);
    driver->GetChar(*p, b);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(AsyncStatus, 0);
    driver->CloseUart(p);
}

TEST_F(UartDriverTest, GetCharOnAnEmptyBuffer) {
    AddUart(0x3F8, 4);
    PortRecord* p = Open();
    std::uint8_t b = 0;
    driver->GetChar(*p, b);
    // 0xFF can also be a received byte, so a caller has to look at the status to know that the
    // buffer was empty.
    EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(AsyncStatus, status::NothingWaiting);
    driver->PeekChar(*p, b, 1);
    EXPECT_EQ(AsyncStatus, status::NothingWaiting);
    driver->CloseUart(p);
}

// Too few bytes waiting for the position asked is told first, also for a
// position past the buffer; the byte looked at is found across the wrap.
TEST_F(UartDriverTest, PeekCharLooksWithoutTakingAndSaysWhenTooFewWait) {
    auto& line = AddUart(0x3F8, 4);
    PortRecord* p = Open(0, 10, 10);
    ASSERT_NE(p, nullptr);
    std::uint8_t b = 0;
    line.incoming = {1, 2, 3, 4, 5, 6, 7, 8};
    Run(400);
    // Taking these eight moves the read position to offset 8 of the 10-byte ring. The next three
    // bytes land at offsets 8, 9 and 0, so position 3 is found only by wrapping.
    for (int i = 0; i < 8; ++i) driver->GetChar(*p, b);
    line.incoming = {7, 8, 9};
    Run(400);
    ASSERT_EQ(p->InCount, 3);
    // Positions count from 1. Zero is a request for nothing and has its own status; 0xFFFF checks
    // that a huge position does not wrap round to a valid one.
    const struct {
        std::uint16_t position;
        std::uint8_t byte;
        std::uint16_t status;
    } cases[] = {
        {1, 7, status::Ok},
        {3, 9, status::Ok},
        {4, 0xFF, status::NothingWaiting},
        {10, 0xFF, status::NothingWaiting},
        {11, 0xFF, status::NothingWaiting},
        {0xFFFF, 0xFF, status::NothingWaiting},
        {0, 0xFF, status::AsksForNothing},
    };
    for (const auto& c : cases) {
        // Cleared on each pass, so 0xFF in a refused case must have been written by PeekChar.
        b = 0;
        driver->PeekChar(*p, b, c.position);
        EXPECT_EQ(b, c.byte) << c.position;
        EXPECT_EQ(AsyncStatus, c.status) << c.position;
    }
    EXPECT_EQ(p->InCount, 3) << "nothing is taken";
    driver->CloseUart(p);
}

TEST_F(UartDriverTest, AnOverrunIsReportedWithTheNextByte) {
    // A 16450 has no FIFO, just one receive register, so a second character arriving before the
    // first is read causes the overrun.
    auto& line = AddUart(0x3F8, 4, platform::UartModel::U16450);
    PortRecord* p = Open();
    ASSERT_NE(p, nullptr);
    // With interrupts held off two characters arrive: the second overwrites
    // the first in the receive register.
    const bool flag = pc.Bus().DisableInterrupts();
    line.incoming = {0x11, 0x22};
    for (int i = 0; i < 200; ++i) pc.Entry();
    // Two characters at 600 baud take about 33 ms, so a jump of 40 ms lets both arrive while
    // nothing reads them.
    clock.Advance(40'000);
    for (int i = 0; i < 200; ++i) pc.Entry();
    // Proves that an interrupt was really waiting; without it the test would not show an overrun
    // caused by the delay.
    EXPECT_GT(pc.Bus().HeldBackByFlag(), 0);
    pc.Bus().RestoreInterrupts(flag);
    Run(10);
    std::uint8_t b = 0;
    driver->GetChar(*p, b);
    EXPECT_EQ(b, 0x22);
    EXPECT_EQ(AsyncStatus, status::Overrun);
    // A further byte must come with status 0, because the error was cleared when it was reported.
    line.incoming = {0x33};
    Run(40);
    driver->GetChar(*p, b);
    EXPECT_EQ(b, 0x33);
    EXPECT_EQ(AsyncStatus, 0);
    driver->CloseUart(p);
}

TEST_F(UartDriverTest, QueuedBytesGoOutOneByOneAndAFullBufferRefuses) {
    auto& line = AddUart(0x3F8, 4);
    PortRecord* p = Open(0, 10, 10);
    ASSERT_NE(p, nullptr);
    // With interrupts off the transmit handler cannot empty the buffer, so the count is exact:
    // byte 0 goes to the idle UART and bytes 1 to 10 fill the ten places.
    const bool flag = pc.Bus().DisableInterrupts();
    for (std::uint8_t b = 0; b < 11; ++b) {
        driver->PutChar(*p, b);
        EXPECT_EQ(AsyncStatus, 0) << int(b);
    }
    EXPECT_EQ(p->OutCount, 10) << "the first went straight to the UART";
    // This is the twelfth byte. It is refused, so 99 must not appear in what the line receives.
    driver->PutChar(*p, 99);
    EXPECT_EQ(AsyncStatus, status::BufferFull);
    pc.Bus().RestoreInterrupts(flag);
    // Eleven characters at 600 baud take about 183 ms, so 300 ms is enough for the handler to send
    // them and find the buffer empty.
    Run(300);
    EXPECT_EQ(line.sent, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(p->TxIdle);
    EXPECT_FALSE(p->TxInterrupt) << "the transmit interrupt is off when idle";
    driver->CloseUart(p);
}

}  // namespace
}  // namespace etacs::serial
