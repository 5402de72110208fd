// The simulated telephone behind the platform's UART model, as the program
// meets it: characters paced at the line's speed, garbled at the wrong one.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/Pic.h"
#include "platform/Uart.h"
#include "sim/SimLine.h"

namespace etacs::sim {
namespace {

constexpr std::uint16_t kBase = 0x3F8;
constexpr std::uint16_t kRbrThr = 0, kDll = 0, kDlm = 1, kFcr = 2, kLcr = 3, kMcr = 4, kLsr = 5,
                        kMsr = 6;
constexpr std::uint8_t kDataReady = 0x01;
constexpr std::uint8_t kFramingError = 0x08;
constexpr std::uint16_t kDivisor600 = 192;
constexpr std::uint16_t kDivisor9600 = 12;

struct Received {
    std::uint8_t byte;
    bool framing_error;
    std::int64_t at_us;
};

struct Rig {
    Rig() : uart(platform::UartModel::U16550A, kBase, 4, clock, pic, line) {}

    std::uint8_t In(std::uint16_t offset) { return uart.ReadPort(kBase + offset); }
    void Out(std::uint16_t offset, std::uint8_t v) { uart.WritePort(kBase + offset, v); }
    void Start(std::uint16_t divisor) {
        Out(kLcr, 0x80);
        Out(kDll, divisor & 0xFF);
        Out(kDlm, divisor >> 8);
        Out(kLcr, 0x03);
        Out(kFcr, 0x00);  // no FIFO: each character shows when it is in
        Out(kMcr, 0x03);
    }
    // An idle loop: sleep until something is due, service it, poll the
    // receiver as a program would.
    void RunFor(std::int64_t us) {
        const std::int64_t until = clock.NowUs() + us;
        for (int steps = 0; steps < 100'000; ++steps) {
            Poll();
            const std::int64_t due = uart.NextDueUs();
            ASSERT_GT(due, clock.NowUs()) << "an idle loop would spin";
            if (due > until) break;
            clock.Set(due);
            uart.Service(due);
        }
        clock.Set(until);
        uart.Service(until);
        Poll();
    }
    void Poll() {
        for (std::uint8_t lsr = In(kLsr); lsr & kDataReady; lsr = In(kLsr))
            got.push_back({In(kRbrThr), (lsr & kFramingError) != 0, clock.NowUs()});
    }
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> b;
        for (const Received& r : got) b.push_back(r.byte);
        return b;
    }

    platform::VirtualClock clock{0};
    platform::Pic pic;
    SimLine line;
    platform::Uart uart;
    std::vector<Received> got;
};

const std::vector<std::uint8_t> kServiceDisplay = {0x44, 0x30, 0x31, 0x19, 0x1E, 0x10, 0x23, 0x15,
                                                   0x22, 0x27, 0x19, 0x13, 0x15, 0x7E, 0x01};

TEST(PhonesimLine, BytesTakeTheirTimeAtTheLinesSpeed) {
    Rig r;
    r.Start(kDivisor600);
    const std::int64_t start = r.clock.NowUs();
    r.RunFor(500'000);
    EXPECT_EQ(r.Bytes(), kServiceDisplay);
    ASSERT_EQ(r.got.size(), kServiceDisplay.size());
    for (std::size_t i = 0; i < r.got.size(); ++i) {
        EXPECT_FALSE(r.got[i].framing_error);
        // Ten bit times at 600 baud each, back to back from power-up.
        EXPECT_NEAR(r.got[i].at_us - start, static_cast<double>(i + 1) * 16'667, 2) << i;
    }
    EXPECT_EQ(r.In(kMsr) & 0xB0, 0xB0) << "CTS, DSR and DCD";

    r.got.clear();
    for (int i = 0; i < 3; ++i) {
        r.Out(kRbrThr, 0xDF);
        r.RunFor(20'000);
    }
    r.RunFor(300'000);
    EXPECT_TRUE(r.line.Phone().InTestMode());
    EXPECT_EQ(r.Bytes(), (std::vector<std::uint8_t>{0x31, 0x24, 0x15, 0x23, 0x24, 0x10, 0x19, 0x1E,
                                                    0x20, 0x25, 0x24}));
}

TEST(PhonesimLine, TheWrongSpeedGarblesBothWays) {
    Rig r;
    r.Start(kDivisor9600);
    r.RunFor(500'000);
    ASSERT_EQ(r.got.size(), kServiceDisplay.size());
    EXPECT_NE(r.Bytes(), kServiceDisplay);
    for (const Received& c : r.got) {
        // Every sample of the fast receiver falls into the slow start bit.
        EXPECT_EQ(c.byte, 0x00);
        EXPECT_TRUE(c.framing_error);
    }
    for (int i = 0; i < 3; ++i) r.Out(kRbrThr, 0xDF);
    r.RunFor(300'000);
    EXPECT_FALSE(r.line.Phone().InTestMode()) << "the telephone heard no 0xDF";
}

constexpr std::uint8_t kIirRxData = 0x04, kIirTimeout = 0x0C;
constexpr std::int64_t kCharUs = 16'667;

struct Interrupt {
    std::uint8_t source;
    std::int64_t at_us;
    std::size_t bytes;  // received so far, those of this interrupt's read included
};

// A driver that asked for the receive interrupt (FIFO, trigger level 8),
// idle from the moment the line opens: it wakes only when something is due,
// and reads the receiver only when the chip interrupts.
struct InterruptLoop {
    std::vector<Interrupt> interrupts;
    int wake_ups = 0;

    void Run(Rig& r, std::int64_t until_us) {
        constexpr std::uint16_t kIer = 1, kIir = 2;
        constexpr std::uint8_t kFifoTrigger8 = 0x81, kIerRxData = 0x01, kNoInterrupt = 0x01;
        r.Start(kDivisor600);
        r.Out(kFcr, kFifoTrigger8);
        r.Out(kIer, kIerRxData);
        r.uart.Service(r.clock.NowUs());
        for (;;) {
            const std::int64_t due = r.uart.NextDueUs();
            ASSERT_GT(due, r.clock.NowUs());
            if (due > until_us) break;
            ++wake_ups;
            r.clock.Set(due);
            r.uart.Service(due);
            const std::uint8_t iir = r.In(kIir) & 0x0F;
            if (iir == kNoInterrupt) continue;
            r.Poll();
            interrupts.push_back({iir, due, r.got.size()});
        }
    }
};

// The loop sleeps through the bytes before the trigger level: of the
// display's fifteen bytes it wakes for the eighth and for the time-out after
// the last, each at the moment the chip would interrupt, and the bytes are
// all there.
TEST(PhonesimLine, WithTheReceiveInterruptTheLoopWakesOnlyWhenItComes) {
    Rig r;
    InterruptLoop loop;
    const std::int64_t start = r.clock.NowUs();
    loop.Run(r, start + 500'000);
    EXPECT_EQ(r.Bytes(), kServiceDisplay);
    const std::vector<Interrupt>& interrupts = loop.interrupts;
    ASSERT_EQ(interrupts.size(), 2u);
    EXPECT_EQ(interrupts[0].source, kIirRxData);
    EXPECT_EQ(interrupts[0].bytes, 8u);
    EXPECT_NEAR(interrupts[0].at_us - start, 8 * kCharUs, 2);
    EXPECT_EQ(interrupts[1].source, kIirTimeout);
    EXPECT_EQ(interrupts[1].bytes, kServiceDisplay.size());
    EXPECT_NEAR(interrupts[1].at_us - start, (15 + 4) * kCharUs, 4);
    EXPECT_EQ(loop.wake_ups, 2) << "one for each interrupt";
}

// Every three seconds the idle telephone changes its display (three bytes).
// The loop hears of it by the time-out after them and wakes for that alone,
// not for the moment the telephone decides to send.
TEST(PhonesimLine, TheIdleDisplayWakesTheLoopOnlyForItsInterrupt) {
    constexpr std::int64_t kDisplayPeriodUs = 3'000'000;
    Rig r;
    InterruptLoop loop;
    const std::int64_t start = r.clock.NowUs();
    loop.Run(r, start + 2 * kDisplayPeriodUs + 500'000);
    const std::vector<Interrupt>& interrupts = loop.interrupts;
    ASSERT_EQ(interrupts.size(), 4u);
    for (std::size_t change = 1; change <= 2; ++change) {
        const Interrupt& i = interrupts[1 + change];
        EXPECT_EQ(i.source, kIirTimeout) << change;
        EXPECT_EQ(i.bytes, kServiceDisplay.size() + 3 * change) << change;
        EXPECT_NEAR(i.at_us - start,
                    static_cast<std::int64_t>(change) * kDisplayPeriodUs + (3 + 4) * kCharUs, 4)
            << change;
    }
    EXPECT_EQ(loop.wake_ups, 4) << "one for each interrupt";
}

TEST(PhonesimLine, ASettingWithoutASpeedKeepsThePrevious) {
    SimLine line;
    line.Configure({600, 8, 1, platform::Parity::None});
    line.Configure({0, 8, 1, platform::Parity::None});
    EXPECT_EQ(line.PcBaud(), 600u);
}

TEST(PhonesimLine, ClosingPowersTheTelephoneDown) {
    Rig r;
    r.Start(kDivisor600);
    r.RunFor(100'000);
    r.line.Close();
    EXPECT_FALSE(r.line.Phone().IsOn());
    EXPECT_FALSE(r.line.GetModemInputs().dsr);
    EXPECT_EQ(r.line.NextDueUs(), platform::kNever);
    ASSERT_TRUE(r.line.Open());
    r.line.Service(r.clock.NowUs());
    EXPECT_TRUE(r.line.Phone().IsOn()) << "powered up at the first call with a time";
}

}  // namespace
}  // namespace etacs::sim
