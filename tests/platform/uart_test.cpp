/*
 * Runs the UART model as a program would, by reading and writing its eight ports, against a
 * virtual clock, an interrupt controller and a scripted cable. Rig ties these together: In and Out
 * are the program's accesses, and RunUntil moves the clock from one due time of the UART to the
 * next and services it there. Results are read from three sides: the registers, the controller's
 * request bit, and what the scripted line recorded. Time moves when a test moves it, so deadlines
 * are checked to the microsecond, often one before and one at the limit.
 */
#include "platform/Uart.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/Clock.h"
#include "platform/Pic.h"

namespace etacs::platform {
namespace {

// The usual I/O address and interrupt of a PC's first serial port.
constexpr std::uint16_t kBase = 0x3F8;
constexpr int kIrq = 4;

// Several names share an offset. At 0 and 1 the divisor latch answers while LCR bit 7 (DLAB) is
// set; otherwise 0 is RBR when read and THR when written, and 1 is IER. Offset 2 is IIR when read
// and FCR when written.
constexpr std::uint16_t kRbr = 0, kThr = 0, kDll = 0, kDlm = 1, kIer = 1, kIir = 2, kFcr = 2,
                        kLcr = 3, kMcr = 4, kLsr = 5, kMsr = 6, kScr = 7;

// The time is when the character has left the shift register, not when the program wrote it: an
// 'A' written at t0 at 9600 baud is recorded at t0 + 1042.
struct Sent {
    std::uint8_t byte;
    std::int64_t at_us;
    friend bool operator==(const Sent&, const Sent&) = default;
};

// The cable as a script: characters that have arrived by a given time, and a
// record of everything the UART did to the line.
class ScriptedLine final : public SerialLine {
public:
    // Failed attempts are counted too, so the tests can see how often the UART looks for a missing
    // device.
    bool Open() override {
        ++opens;
        is_open = available;
        return available;
    }
    void Close() override {
        ++closes;
        is_open = false;
    }
    bool IsOpen() const override { return is_open; }
    bool IsSilent() const override { return is_open && silent; }
    void Configure(const LineSettings& s) override { settings.push_back(s); }
    void SetModemOutputs(ModemOutputs o) override { outputs.push_back(o); }
    ModemInputs GetModemInputs() override { return inputs; }
    void Transmit(std::uint8_t byte, std::int64_t now_us) override {
        // Sending on a closed line fails whichever test is running.
        EXPECT_TRUE(is_open);
        sent.push_back({byte, now_us});
    }
    // Hands over at most one character a call, and looks at the front of the queue alone, so
    // arrivals have to be queued in order of time.
    std::optional<LineChar> Receive(std::int64_t now_us, std::int64_t) override {
        if (incoming.empty() || incoming.front().first > now_us) return std::nullopt;
        const LineChar c = incoming.front().second;
        incoming.pop_front();
        return c;
    }
    void SendBreak(std::int64_t, std::int64_t) override {}
    // A line that knows ahead names no due time of its own; the UART has to work out its wake-ups
    // from Ahead().
    std::int64_t NextDueUs() const override {
        return incoming.empty() || knows_ahead ? kNever : incoming.front().first;
    }
    bool KnowsAhead() const override { return knows_ahead; }
    // Index 0 is the next character Receive would give; past the last one there is nothing to
    // name.
    std::optional<LineArrival> Ahead(std::size_t i) const override {
        if (!knows_ahead || i >= incoming.size()) return std::nullopt;
        return LineArrival{incoming[i].second, incoming[i].first};
    }
    bool Service(std::int64_t) override { return false; }

    void Arrive(std::int64_t at_us, LineChar c) { incoming.emplace_back(at_us, c); }

    bool available = true;
    bool knows_ahead = false;  // as a simulated line does
    bool silent = false;       // open, but the device has gone
    bool is_open = false;
    int opens = 0;
    int closes = 0;
    ModemInputs inputs;
    std::vector<LineSettings> settings;
    std::vector<ModemOutputs> outputs;
    std::vector<Sent> sent;
    std::deque<std::pair<std::int64_t, LineChar>> incoming;
};

struct Rig {
    explicit Rig(UartModel model = UartModel::U16550A)
        : uart(model, kBase, kIrq, clock, pic, line) {}

    std::uint8_t In(std::uint16_t offset) { return uart.ReadPort(kBase + offset); }
    void Out(std::uint16_t offset, std::uint8_t v) { uart.WritePort(kBase + offset, v); }
    // Writing 0x80 to LCR opens the divisor latch, so that the next two writes reach DLL and DLM
    // rather than THR and IER. The final LCR value sets the framing and closes the latch, unless
    // it has bit 7 set itself, as 0x83 does.
    void SetSpeed(std::uint16_t divisor, std::uint8_t lcr) {
        Out(kLcr, 0x80);
        Out(kDll, divisor & 0xFF);
        Out(kDlm, divisor >> 8);
        Out(kLcr, lcr);
    }
    std::int64_t Now() const { return clock.NowUs(); }
    // Looks at the request register, so a request that has been acknowledged no longer counts.
    bool IrqRequested() const { return pic.Irr(false) & (1u << kIrq); }

    // What an idle program does: sleep until the UART says something is
    // due, service it, repeat. A due time that has already passed would
    // make that loop spin.
    void RunUntil(std::int64_t until_us) {
        // Brings the UART up to the present first, since a test may have changed the line since
        // the last access and the due time would not reflect it.
        uart.Service(clock.NowUs());
        for (int steps = 0;; ++steps) {
            // A failed ASSERT leaves this helper but not the test that called it, whose later
            // checks still run.
            ASSERT_LT(steps, 10'000);
            const std::int64_t due = uart.NextDueUs();
            ASSERT_GT(due, clock.NowUs());
            if (due > until_us) break;
            clock.Set(due);
            uart.Service(due);
        }
        // The clock ends exactly at the asked time even if nothing was due there, so consecutive
        // runs add up.
        clock.Set(until_us);
        uart.Service(until_us);
    }
    void RunFor(std::int64_t us) { RunUntil(clock.NowUs() + us); }

    VirtualClock clock;
    Pic pic;
    ScriptedLine line;
    // Declared last: it is built on the clock, controller and line above, and must be destroyed
    // before them.
    Uart uart;
};

constexpr UartModel kAllModels[] = {UartModel::U8250B, UartModel::U16450, UartModel::U16550,
                                    UartModel::U16550A};

// A character without errors; the three flags are parity error, framing error and break, in that
// order.
LineChar Char(std::uint8_t byte) {
    return {byte, false, false, false};
}

TEST(Uart, ResetValuesOfEveryModel) {
    for (UartModel model : kAllModels) {
        Rig r(model);
        // Set before the first port access, because that access opens the line. The MSR value 0x90
        // below is CTS (0x10) plus DCD (0x80) with the four change bits clear.
        r.line.inputs = {.cts = true, .dcd = true};
        EXPECT_EQ(r.In(kIer), 0x00);
        EXPECT_EQ(r.In(kIir), 0x01);
        EXPECT_EQ(r.In(kLcr), 0x00);
        EXPECT_EQ(r.In(kMcr), 0x00);
        EXPECT_EQ(r.In(kLsr), 0x60);
        EXPECT_EQ(r.In(kMsr), 0x90) << "inputs follow the cable, no deltas yet";
        EXPECT_EQ(r.line.opens, 1);
        EXPECT_FALSE(r.IrqRequested());
    }
}

TEST(Uart, ChipsTellThemselvesApart) {
    struct Case {
        UartModel model;
        bool scratch;
        std::uint8_t iir_fifo_bits;
    } cases[] = {
        {UartModel::U8250B, false, 0x00},
        {UartModel::U16450, true, 0x00},
        {UartModel::U16550, true, 0x80},
        {UartModel::U16550A, true, 0xC0},
    };
    for (const auto& c : cases) {
        Rig r(c.model);
        // Two complementary patterns, so that a register stuck at one value cannot pass for a
        // scratch register.
        for (std::uint8_t v : {0x55, 0xAA}) {
            r.Out(kScr, v);
            EXPECT_EQ(r.In(kScr), c.scratch ? v : 0xFF);
        }
        // Bit 0 turns the FIFOs on. The models without FIFOs must ignore the write and go on
        // reading 0x01 from IIR, while the other two differ in the top bits: 0x81 against 0xC1.
        r.Out(kFcr, 0xC1);
        EXPECT_EQ(r.In(kIir), c.iir_fifo_bits | 0x01);
        r.Out(kFcr, 0x00);
        EXPECT_EQ(r.In(kIir), 0x01) << "FIFO off again";
    }
}

// The speed is 115200 divided by the divisor: 0x00C0 is 192, which gives 600 baud.
TEST(Uart, DivisorSetsTheLineSpeedAndReadsBack) {
    struct Case {
        std::uint16_t divisor;
        std::uint32_t baud;
    } cases[] = {{0x000C, 9600}, {0x00C0, 600}, {0x0001, 115200}, {0x0018, 4800}, {0x0180, 300}};
    for (const auto& c : cases) {
        Rig r;
        r.SetSpeed(c.divisor, 0x83);  // DLAB stays on
        EXPECT_EQ(r.In(kDll), c.divisor & 0xFF);
        EXPECT_EQ(r.In(kDlm), c.divisor >> 8);
        // The line hears of the speed once the divisor is complete.
        const std::size_t before = r.line.settings.size();
        r.Out(kLcr, 0x03);
        ASSERT_EQ(r.line.settings.size(), before + 1);
        EXPECT_EQ(r.line.settings.back(), (LineSettings{c.baud, 8, 1, Parity::None}));
        EXPECT_EQ(r.In(kIer), 0x00) << "DLM is not IER";
        // Longer than a character at the slowest speed here (10 bits at 300 baud take 33 ms), so a
        // divisor byte mistaken for data would have been sent by now.
        r.RunFor(100'000);
        EXPECT_TRUE(r.line.sent.empty()) << "DLL is not THR";
    }
}

TEST(Uart, DivisorZeroKeepsThePreviousSpeed) {
    Rig r;
    r.SetSpeed(0xC0, 0x03);
    // Marks where the second divisor's settings begin. None of those may carry another speed than
    // 600; having no new settings at all is fine too. The character time stays 10 bits / 600 baud
    // = 16667 us although the latch reads back zero.
    const std::size_t configured = r.line.settings.size();
    r.SetSpeed(0, 0x83);
    EXPECT_EQ(r.In(kDll), 0x00);
    EXPECT_EQ(r.In(kDlm), 0x00);
    EXPECT_EQ(r.uart.CharTimeUs(), 16667);
    for (std::size_t i = configured; i < r.line.settings.size(); ++i)
        EXPECT_EQ(r.line.settings[i].baud, 600u) << i;
}

// A character lasts one start bit plus data, parity and stop bits, divided by the speed and
// rounded to the nearest microsecond. LCR 0x1E means 7 data bits, even parity and 2 stop bits: 1 +
// 7 + 1 + 2 = 11 bits, and 11 / 600 s is 18333 us. With 5 data bits the longer stop is timed as
// 1.5 bits, though the line is told 2.
TEST(Uart, CharacterTimeAndFramingFollowLcr) {
    struct Case {
        std::uint16_t divisor;
        std::uint8_t lcr;
        std::int64_t char_us;
        LineSettings settings;
    } cases[] = {
        {0xC0, 0x03, 16667, {600, 8, 1, Parity::None}},  // 10 bits
        {0xC0, 0x1E, 18333, {600, 7, 2, Parity::Even}},  // 11 bits
        {0xC0, 0x04, 12500, {600, 5, 2, Parity::None}},  // 1.5 stop bits: 7.5 bits
        {0x0C, 0x03, 1042, {9600, 8, 1, Parity::None}},
        {0x0C, 0x0B, 1146, {9600, 8, 1, Parity::Odd}},
        {0x0C, 0x2B, 1146, {9600, 8, 1, Parity::Mark}},
        {0x0C, 0x3B, 1146, {9600, 8, 1, Parity::Space}},
        {0x01, 0x03, 87, {115200, 8, 1, Parity::None}},
    };
    for (const auto& c : cases) {
        Rig r;
        r.SetSpeed(c.divisor, c.lcr);
        EXPECT_EQ(r.uart.CharTimeUs(), c.char_us) << int(c.lcr);
        EXPECT_EQ(r.line.settings.back(), c.settings) << int(c.lcr);
        EXPECT_EQ(r.In(kLcr), c.lcr);
    }
}

// The second byte ends at 2083, not at 2 x 1042 = 2084: the exact length is 1041.67 us, and the
// fraction must be carried from one character to the next or a long transfer drifts.
TEST(Uart, TransmitterPacesBytesByCharacterTime) {
    Rig r;
    r.SetSpeed(0x0C, 0x03);
    r.Out(kMcr, 0x0B);
    const std::int64_t t0 = r.Now();
    r.Out(kThr, 'A');
    // LSR bit 0x20 says THR is empty and 0x40 that the shift register is empty as well, so an idle
    // transmitter shows 0x60.
    EXPECT_EQ(r.In(kLsr), 0x20) << "A went on into the shift register";
    r.Out(kThr, 'B');
    EXPECT_EQ(r.In(kLsr), 0x00) << "B waits in THR";
    r.RunUntil(t0 + 1041);
    EXPECT_TRUE(r.line.sent.empty());
    r.RunUntil(t0 + 1042);
    EXPECT_EQ(r.line.sent, (std::vector<Sent>{{'A', t0 + 1042}}));
    EXPECT_EQ(r.In(kLsr), 0x20);
    r.RunUntil(t0 + 2082);
    EXPECT_EQ(r.line.sent.size(), 1u);
    r.RunUntil(t0 + 2083);
    EXPECT_EQ(r.line.sent, (std::vector<Sent>{{'A', t0 + 1042}, {'B', t0 + 2083}}));
    EXPECT_EQ(r.In(kLsr), 0x60);
    EXPECT_EQ(r.uart.NextDueUs(), kNever) << "nothing left to wake up for";
}

TEST(Uart, TransmitFifoHoldsSixteenBehindTheShiftRegister) {
    Rig r;
    r.SetSpeed(0x01, 0x03);
    r.Out(kMcr, 0x0B);
    r.Out(kFcr, 0x07);
    // All 18 are written at the same instant: byte 0 goes straight to the shift register, bytes 1
    // to 16 fill the FIFO, and byte 17 is dropped.
    for (int i = 0; i < 18; ++i) r.Out(kThr, static_cast<std::uint8_t>(i));
    r.RunFor(1'000'000);
    ASSERT_EQ(r.line.sent.size(), 17u) << "the 18th byte found the FIFO full";
    EXPECT_EQ(r.line.sent.back().byte, 16);
}

// OUT2 is MCR bit 3. Without it (0x03 is DTR and RTS alone) IIR and LSR still report the
// character, but the request never gets to the controller. Reading RBR removes the cause and with
// it a request not yet acknowledged.
TEST(Uart, ReceivedDataInterruptReachesTheControllerOnlyThroughOut2) {
    struct Case {
        std::uint8_t mcr;
        bool irq;
    } cases[] = {{0x08, true}, {0x0B, true}, {0x03, false}};
    for (const auto& c : cases) {
        Rig r(UartModel::U16450);
        r.Out(kIer, 0x01);
        r.Out(kMcr, c.mcr);
        r.line.Arrive(r.Now() + 100, Char('x'));
        r.RunFor(100);
        EXPECT_EQ(r.In(kIir), 0x04);
        EXPECT_EQ(r.In(kLsr) & 0x01, 0x01);
        EXPECT_EQ(r.IrqRequested(), c.irq) << int(c.mcr);
        EXPECT_EQ(r.In(kRbr), 'x');
        EXPECT_EQ(r.In(kIir), 0x01);
        EXPECT_EQ(r.In(kLsr) & 0x01, 0x00);
        EXPECT_FALSE(r.IrqRequested()) << "the line fell before acknowledge";
    }
}

// The top two bits of FCR choose the level: 1, 4, 8 or 14 characters. IIR reads 0xC1 while nothing
// is pending with the FIFO on, and 0xC4 once the level is reached.
TEST(Uart, FifoInterruptsAtTheTriggerLevel) {
    struct Case {
        std::uint8_t fcr;
        int trigger;
    } cases[] = {{0x01, 1}, {0x41, 4}, {0x81, 8}, {0xC1, 14}};
    for (const auto& c : cases) {
        Rig r;
        r.SetSpeed(0x0C, 0x03);
        r.Out(kFcr, c.fcr);
        r.Out(kIer, 0x01);
        r.Out(kMcr, 0x08);
        const std::int64_t t0 = r.Now();
        for (int k = 1; k <= c.trigger; ++k) r.line.Arrive(t0 + k * 1042, Char('0' + k));
        // One microsecond before the last arrival the FIFO is still one character short of the
        // trigger.
        r.RunUntil(t0 + c.trigger * 1042 - 1);
        EXPECT_EQ(r.In(kIir), 0xC1) << c.trigger;
        EXPECT_FALSE(r.IrqRequested());
        r.RunUntil(t0 + c.trigger * 1042);
        EXPECT_EQ(r.In(kIir), 0xC4) << c.trigger;
        EXPECT_TRUE(r.IrqRequested());
        EXPECT_EQ(r.In(kRbr), '1');
        EXPECT_EQ(r.In(kIir), 0xC1) << "below the trigger again";
    }
}

TEST(Uart, CharacterTimeOutAfterFourQuietCharacterTimes) {
    struct Case {
        UartModel model;
        std::uint8_t iir_timeout;
    } cases[] = {{UartModel::U16550, 0x8C}, {UartModel::U16550A, 0xCC}};
    for (const auto& c : cases) {
        Rig r(c.model);
        r.SetSpeed(0x0C, 0x03);
        // Trigger level 14 with three characters sent, so the time-out is the one way they can
        // raise an interrupt.
        r.Out(kFcr, 0xC1);
        r.Out(kIer, 0x01);
        r.Out(kMcr, 0x08);
        const std::int64_t t0 = r.Now();
        for (int k = 1; k <= 3; ++k) r.line.Arrive(t0 + k * 1042, Char('a'));
        // The quiet time counts from the last arrival: 3 x 1042 = 3126, plus 4167, puts the
        // interrupt at t0 + 7293.
        const std::int64_t quiet_end = t0 + 3 * 1042 + 4167;  // 4 x 1041.67 us
        r.RunUntil(quiet_end - 1);
        EXPECT_EQ(r.In(kIir) & 0x0F, 0x01);
        r.RunUntil(quiet_end);
        EXPECT_EQ(r.In(kIir), c.iir_timeout);
        EXPECT_TRUE(r.IrqRequested());
        r.In(kRbr);
        EXPECT_EQ(r.In(kIir) & 0x0F, 0x01) << "reading RBR clears the time-out";
        // The read restarted the wait, so the two characters left time out four character times
        // after it.
        r.RunFor(4167);
        EXPECT_EQ(r.In(kIir), c.iir_timeout) << "two still waiting";
        // Bit 1 empties the receive FIFO while bit 0 and the trigger bits keep it enabled as
        // before.
        r.Out(kFcr, 0xC3);
        EXPECT_EQ(r.In(kIir), (c.iir_timeout & 0xC0) | 0x01)
            << "clearing the FIFO ends the time-out";
        EXPECT_EQ(r.In(kLsr) & 0x01, 0x00);
        // An empty FIFO must not time out again, nor keep a deadline that would wake the idle
        // loop.
        r.RunFor(100'000);
        EXPECT_EQ(r.In(kIir) & 0x0F, 0x01);
        EXPECT_EQ(r.uart.NextDueUs(), kNever);
    }
}

// With a single receive register 'b' overwrites the unread 'a'. LSR 0x63 is the idle 0x60 plus
// data ready (0x01) and overrun (0x02); reading LSR clears the overrun, reading RBR the data ready
// bit.
TEST(Uart, OverrunWithoutFifoKeepsTheNewestCharacter) {
    Rig r(UartModel::U16450);
    r.In(kLsr);  // the program's first touch opens the line
    r.line.Arrive(r.Now() + 2000, Char('a'));
    r.line.Arrive(r.Now() + 4000, Char('b'));
    r.RunFor(5000);
    EXPECT_EQ(r.In(kLsr), 0x63);
    EXPECT_EQ(r.In(kRbr), 'b');
    EXPECT_EQ(r.In(kLsr), 0x60);
}

// The opposite of the case without a FIFO: the 16 stored characters, 'A' to 'P', survive and the
// 17th, 'Q', is lost.
TEST(Uart, OverrunWithFullFifoLosesTheCharacterInTheShiftRegister) {
    Rig r;
    r.SetSpeed(0x0C, 0x03);
    r.Out(kFcr, 0xC1);
    r.Out(kMcr, 0x08);
    for (int k = 0; k < 17; ++k) r.line.Arrive(r.Now() + (k + 1) * 1042, Char('A' + k));
    r.RunFor(17 * 1042);
    EXPECT_EQ(r.In(kLsr), 0x63);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(r.In(kRbr), 'A' + k);
    EXPECT_EQ(r.In(kLsr), 0x60);
}

// IER 0x05 enables received data and line status. The first LSR read shows the error bit and
// clears it, after which IIR falls back to the received data interrupt, since the character itself
// is still unread.
TEST(Uart, LineErrorsRaiseLineStatusUntilLsrIsRead) {
    struct Case {
        LineChar c;
        std::uint8_t rbr;
        std::uint8_t lsr_bits;
    } cases[] = {
        {{'p', true, false, false}, 'p', 0x04},
        {{'f', false, true, false}, 'f', 0x08},
        {{'k', false, false, true}, 0x00, 0x10},  // a break is a 00 character
    };
    for (const auto& c : cases) {
        Rig r(UartModel::U16450);
        r.Out(kIer, 0x05);
        r.Out(kMcr, 0x08);
        r.line.Arrive(r.Now() + 100, c.c);
        r.RunFor(100);
        EXPECT_EQ(r.In(kIir), 0x06) << "line status outranks received data";
        EXPECT_TRUE(r.IrqRequested());
        EXPECT_EQ(r.In(kLsr), 0x61 | c.lsr_bits);
        EXPECT_EQ(r.In(kLsr), 0x61);
        EXPECT_EQ(r.In(kIir), 0x04);
        EXPECT_EQ(r.In(kRbr), c.rbr);
    }
}

// LSR bit 0x80 tells of an error anywhere in the FIFO, while the parity bit 0x04 belongs to the
// character next to be read. So 0xE1 turns into 0xE5 once 'g' is out of the way.
TEST(Uart, FifoErrorShowsWhenItsCharacterReachesTheHead) {
    Rig r;
    r.SetSpeed(0x0C, 0x03);
    r.Out(kFcr, 0x01);
    r.line.Arrive(r.Now() + 1042, Char('g'));
    r.line.Arrive(r.Now() + 2084, {'p', true, false, false});
    r.RunFor(2084);
    EXPECT_EQ(r.In(kLsr), 0xE1) << "an error waits in the FIFO, not yet at the head";
    EXPECT_EQ(r.In(kRbr), 'g');
    EXPECT_EQ(r.In(kLsr), 0xE5);
    EXPECT_EQ(r.In(kRbr), 'p');
    EXPECT_EQ(r.In(kLsr), 0x60);
}

TEST(Uart, ThreInterruptRules) {
    Rig r;
    r.SetSpeed(0x0C, 0x03);
    r.Out(kMcr, 0x08);
    r.Out(kIer, 0x02);
    EXPECT_TRUE(r.IrqRequested()) << "enabling THRE with THR empty asks at once";
    EXPECT_EQ(r.In(kIir), 0x02);
    EXPECT_EQ(r.In(kIir), 0x01) << "reading IIR took the THRE request away";
    EXPECT_FALSE(r.IrqRequested());
    EXPECT_EQ(r.In(kLsr), 0x60) << "but not LSR's THRE";

    // Switching the enable bit off and on asks again, although THR has been empty all along.
    r.Out(kIer, 0x00);
    r.Out(kIer, 0x02);
    EXPECT_TRUE(r.IrqRequested());
    // Takes the request out of the controller's request register, so the one seen after the write
    // has to come from a new edge of the line.
    r.pic.Acknowledge(kIrq);
    r.Out(kThr, 'A');
    EXPECT_TRUE(r.IrqRequested()) << "A moved on at once: THR empty again, a fresh edge";
    EXPECT_EQ(r.In(kIir), 0x02);
    r.Out(kThr, 'B');
    EXPECT_EQ(r.In(kIir), 0x01) << "B waits in THR";
    // One character time, in which 'A' leaves the shift register and 'B' can follow.
    r.RunFor(1042);
    EXPECT_EQ(r.In(kIir), 0x02) << "B went on into the shift register";
}

// Each source is cleared in its own way, which uncovers the next: LSR for line status (0x06), RBR
// for the time-out (0x0C), reading IIR itself for THRE (0x02), MSR for the modem lines (0x00). The
// 0xC0 on top says the FIFO is on, so 0xC0 alone is a pending modem interrupt and 0xC1 is none.
TEST(Uart, IirShowsPendingSourcesInPriorityOrder) {
    Rig r;
    r.Out(kFcr, 0xC1);
    r.Out(kIer, 0x0F);  // THRE pending at once
    r.Out(kMcr, 0x08);
    // Changed after the first accesses have opened the line, so that CTS counts as a change.
    r.line.inputs = {.cts = true};
    r.line.Arrive(r.Now() + 100, {'p', true, false, false});
    r.RunFor(10'000);  // the modem lines are read, and the lone character times out
    EXPECT_EQ(r.In(kIir), 0xC6);
    r.In(kLsr);
    EXPECT_EQ(r.In(kIir), 0xCC);
    EXPECT_EQ(r.In(kRbr), 'p');
    EXPECT_EQ(r.In(kIir), 0xC2);
    EXPECT_EQ(r.In(kIir), 0xC0);
    EXPECT_TRUE(r.IrqRequested());
    r.In(kMsr);
    EXPECT_EQ(r.In(kIir), 0xC1);
    EXPECT_FALSE(r.IrqRequested());
}

// The upper half of MSR holds the levels (CTS, DSR, RI, DCD from 0x10 up) and the lower half the
// changes in the same order. Dropping CTS and DCD gives 0x09: both change bits, no level. RI is
// the exception, reported when it goes off.
TEST(Uart, ModemInputChangesSetDeltaBits) {
    struct Case {
        ModemInputs before;
        ModemInputs after;
        std::uint8_t msr;
    } cases[] = {
        {{}, {.cts = true}, 0x11}, {{}, {.dsr = true}, 0x22},
        {{.ri = true}, {}, 0x04},  // TERI: RI went off
        {{}, {.ri = true}, 0x40},  // RI coming on is no change to report
        {{}, {.dcd = true}, 0x88}, {{.cts = true, .dcd = true}, {}, 0x09},
    };
    for (const auto& c : cases) {
        Rig r;
        r.line.inputs = c.before;
        // This first access opens the line, which makes the inputs set before it the state that
        // changes are measured from.
        r.Out(kIer, 0x08);
        r.Out(kMcr, 0x08);
        EXPECT_EQ(r.uart.NextDueUs(), kNever) << "no wake-up for the modem lines alone";
        r.line.inputs = c.after;
        // Nothing is due in this time; the inputs are picked up by the Service calls that RunUntil
        // makes at its start and end.
        r.RunFor(10'000);  // a wake-up for anything else reads them
        const bool delta = c.msr & 0x0F;
        EXPECT_EQ(r.In(kIir), delta ? 0x00 : 0x01) << int(c.msr);
        EXPECT_EQ(r.IrqRequested(), delta);
        EXPECT_EQ(r.In(kMsr), c.msr);
        EXPECT_EQ(r.In(kMsr), c.msr & 0xF0) << "the read cleared the deltas";
        EXPECT_EQ(r.In(kIir), 0x01);
    }
}

TEST(Uart, LoopbackWiresOutputsToInputsAndKeepsTheIrqShut) {
    Rig r;
    r.SetSpeed(0x0C, 0x03);
    r.Out(kMcr, 0x0B);
    // Discards changes noted so far, so the next MSR read shows what loopback alone brought about.
    r.In(kMsr);
    r.Out(kIer, 0x01);
    // 0x1A is loopback (0x10), OUT2 (0x08) and RTS (0x02). With DTR off, DSR stays off; the 0x99
    // expected next is DCD and CTS with their change bits.
    r.Out(kMcr, 0x1A);
    EXPECT_EQ(r.In(kMsr), 0x99) << "CTS = RTS, DCD = OUT2, and both changed";
    EXPECT_EQ(r.In(kMsr) & 0xF0, 0x90);
    EXPECT_EQ(r.line.outputs.back(), (ModemOutputs{false, false})) << "pins forced inactive";
    r.line.Arrive(r.Now() + 10, Char('c'));  // the cable is not listened to
    r.Out(kThr, 'L');
    r.RunFor(1042);
    EXPECT_TRUE(r.line.sent.empty());
    EXPECT_EQ(r.In(kIir), 0x04);
    EXPECT_FALSE(r.IrqRequested());
    // Leaves loopback with 'L' still unread: its interrupt was pending all the while and now gets
    // through.
    r.Out(kMcr, 0x0B);
    EXPECT_TRUE(r.IrqRequested()) << "OUT2 gate open again";
    EXPECT_EQ(r.line.outputs.back(), (ModemOutputs{true, true}));
    EXPECT_EQ(r.In(kLsr), 0x61) << "no overrun: the cable's character never came in";
    EXPECT_EQ(r.In(kRbr), 'L');
    EXPECT_EQ(r.In(kLsr) & 0x01, 0x00);
}

// The first write tries to open the line and fails, so reads give 0xFF and nothing is scheduled.
// The read at 999'999 us is one microsecond short of a second after that, and opens stays at 1;
// the next comes after a full second without any access and finds the line.
TEST(Uart, AbsentLineAnswersLikeAnEmptyBusAndRetriesAfterASecondAlone) {
    Rig r;
    r.line.available = false;
    r.Out(kScr, 0x55);
    for (std::uint16_t offset = 0; offset < 8; ++offset) EXPECT_EQ(r.In(offset), 0xFF) << offset;
    EXPECT_EQ(r.uart.NextDueUs(), kNever);
    r.clock.Advance(999'999);
    r.line.available = true;
    EXPECT_EQ(r.In(kLsr), 0xFF) << "touched too recently to look again";
    EXPECT_EQ(r.line.opens, 1);
    r.clock.Advance(1'000'000);
    EXPECT_EQ(r.In(kScr), 0x00) << "the write while absent went nowhere";
    EXPECT_EQ(r.line.opens, 2);
    EXPECT_EQ(r.In(kLsr), 0x60);
}

// An adapter pulled out while the program uses the port: the chip is the
// PC's and works on (the program's bytes go nowhere, its interrupts come),
// the device is looked for once a second; given up by the program, the
// port is absent until the device is back.
TEST(Uart, ADeviceGoneWhileInUseLeavesTheChipWorkingAndIsLookedForAgain) {
    Rig r;
    r.SetSpeed(0x0C, 0x03);
    r.line.inputs = {.cts = true, .dsr = true, .ri = false, .dcd = true};
    r.Out(kMcr, 0x0B);
    r.Out(kIer, 0x02);
    r.In(kMsr);
    r.line.silent = true;
    r.line.available = false;
    // This write is the access that notices the silent line, so the close and the new attempt both
    // happen inside it.
    r.Out(kThr, 'A');
    EXPECT_EQ(r.line.closes, 1) << "the dead device is let go";
    EXPECT_EQ(r.line.opens, 2) << "and looked for at once";
    r.RunFor(2000);
    EXPECT_TRUE(r.line.sent.empty());
    EXPECT_EQ(r.In(kLsr) & 0x60, 0x60) << "the byte went out into nothing";
    EXPECT_EQ(r.In(kIir), 0x02) << "and its interrupt came";
    // Change bits for CTS, DSR and DCD (0x01 + 0x02 + 0x08) with every level off; RI was off
    // before and has nothing to report.
    EXPECT_EQ(r.In(kMsr), 0x0B) << "the cable's lines dropped";

    r.line.silent = false;
    r.line.available = true;
    r.clock.Advance(500'000);
    // About 502 ms after the last attempt, so no new one, though the device is back. The write of
    // 'B' comes at about 1002 ms and does look.
    r.In(kLsr);
    EXPECT_EQ(r.line.opens, 2) << "looked for once a second, not at every access";
    r.clock.Advance(500'000);
    r.Out(kThr, 'B');
    EXPECT_EQ(r.line.opens, 3);
    // A device just opened knows nothing of the program's speed, so it has to be configured again.
    EXPECT_EQ(r.line.settings.back(), (LineSettings{9600, 8, 1, Parity::None}));
    r.RunFor(2000);
    ASSERT_EQ(r.line.sent.size(), 1u);
    EXPECT_EQ(r.line.sent[0].byte, 'B');

    // Gone again, and the program lets the port go: no port while it is gone.
    r.line.silent = true;
    r.line.available = false;
    // With all interrupts off and no modem output set the program counts as done with the port,
    // and a port whose device is missing then reads 0xFF.
    r.Out(kIer, 0x00);
    r.Out(kMcr, 0x00);
    EXPECT_EQ(r.In(kScr), 0xFF);
}

// A port with IER and MCR both zero is closed 200 ms after the last access. No register is read
// between the two runs, as any access would be a use of the port.
TEST(Uart, ClosedPortIsGivenBackAfterIdleAndReopensOnNextAccess) {
    Rig r;
    r.SetSpeed(0x0C, 0x03);
    r.Out(kMcr, 0x0B);
    r.Out(kMcr, 0x00);
    const std::size_t configured = r.line.settings.size();
    const std::size_t outputs = r.line.outputs.size();
    r.RunFor(199'999);
    EXPECT_EQ(r.line.closes, 0);
    r.RunFor(1);
    EXPECT_EQ(r.line.closes, 1);
    EXPECT_EQ(r.uart.NextDueUs(), kNever);

    // The registers outlive the close: LCR still reads 0x03, and the reopened line is given its
    // settings and outputs exactly once each.
    EXPECT_EQ(r.In(kLcr), 0x03);
    EXPECT_EQ(r.line.opens, 2);
    ASSERT_EQ(r.line.settings.size(), configured + 1);
    EXPECT_EQ(r.line.settings.back(), (LineSettings{9600, 8, 1, Parity::None}));
    ASSERT_EQ(r.line.outputs.size(), outputs + 1);
    EXPECT_EQ(r.line.outputs.back(), (ModemOutputs{false, false}));
}

// One bit set in either IER or MCR is enough to keep the line open: DTR, OUT2, received data or
// THRE interrupt. Ten seconds is fifty times the idle limit of a port not in use.
TEST(Uart, PortInUseIsKeptAndCostsNoWakeUps) {
    struct Case {
        std::uint8_t ier;
        std::uint8_t mcr;
    } cases[] = {{0x00, 0x01}, {0x00, 0x08}, {0x01, 0x00}, {0x02, 0x00}};
    for (const auto& c : cases) {
        Rig r;
        r.Out(kIer, c.ier);
        r.Out(kMcr, c.mcr);
        // Takes away the THRE request that IER 0x02 raises at once, leaving the UART idle but
        // still in use.
        r.In(kIir);
        r.RunFor(10'000'000);
        EXPECT_EQ(r.line.closes, 0) << int(c.ier) << " " << int(c.mcr);
        EXPECT_EQ(r.uart.NextDueUs(), kNever);
    }
}

// The clock does not move here. The waiting bytes are handed over with the times they would have
// ended at, t0 + 1042 and t0 + 2083, before the line is closed. The next access opens it again and
// restores DTR and RTS.
TEST(Uart, ReleaseLineSendsWhatIsLeftAndClosesAtOnce) {
    Rig r;
    r.SetSpeed(0x0C, 0x03);
    r.Out(kMcr, 0x0B);
    const std::int64_t t0 = r.Now();
    r.Out(kThr, 'A');
    r.Out(kThr, 'B');
    r.uart.ReleaseLine();
    EXPECT_EQ(r.line.closes, 1);
    EXPECT_EQ(r.line.sent, (std::vector<Sent>{{'A', t0 + 1042}, {'B', t0 + 2083}}));
    EXPECT_EQ(r.In(kMcr), 0x0B);
    EXPECT_EQ(r.line.opens, 2);
    EXPECT_EQ(r.line.outputs.back(), (ModemOutputs{true, true}));
}

// The first character is taken at once and the others follow at the line's speed, so the fifth
// comes in after 4 x 1041.67 = 4167 us. A burst taken in whole would overrun a program that keeps
// up with the real speed.
TEST(Uart, BurstFromTheLineComesInOneCharacterPerCharacterTime) {
    Rig r;
    r.SetSpeed(0x0C, 0x03);
    r.Out(kFcr, 0x01);
    r.Out(kMcr, 0x08);
    const std::int64_t t0 = r.Now();
    for (int k = 0; k < 5; ++k) r.line.Arrive(t0, Char('0' + k));  // a tty read: all at once
    r.RunUntil(t0 + 4166);
    EXPECT_EQ(r.line.incoming.size(), 1u);
    r.RunUntil(t0 + 4167);
    EXPECT_TRUE(r.line.incoming.empty());
    for (int k = 0; k < 5; ++k) EXPECT_EQ(r.In(kRbr), '0' + k);
    r.RunFor(100'000);
    EXPECT_EQ(r.uart.NextDueUs(), kNever);
}

// A line that names its characters ahead lets the idle loop sleep through
// those the program would not hear of yet; what an interrupt-driven program
// sees at each interrupt (when, why, the status, the bytes) is the same as
// with a line looked at for every character.
TEST(Uart, ALineKnownAheadWakesFewerTimesForTheSameInterrupts) {
    constexpr std::int64_t kCharUs = 1042;  // 9600 baud, 8N1
    constexpr std::uint8_t kNoFifo = 0x00, kTrigger4 = 0x41, kTrigger8 = 0x81;
    constexpr std::uint8_t kRxData = 0x01, kRxAndErrors = 0x05;
    struct Arrival {
        std::int64_t at_us;
        LineChar c;
    };
    const LineChar framing{'F', false, true, false};
    const LineChar brk{0, false, false, true};
    // Builds n characters from from_us on, step_us apart; a step of 0 makes them all arrive
    // together. Times are relative to the start of the run.
    auto spaced = [](int n, std::int64_t from_us, std::int64_t step_us) {
        std::vector<Arrival> a;
        for (int i = 0; i < n; ++i) a.push_back({from_us + i * step_us, Char('a' + i % 26)});
        return a;
    };
    std::vector<Arrival> with_error = spaced(5, 1000, kCharUs);
    // The third of five characters, so it is hidden behind others when it comes in.
    with_error[2].c = framing;
    std::vector<Arrival> break_first = spaced(3, 1000, kCharUs);
    break_first[0].c = brk;
    struct Case {
        const char* name;
        std::uint8_t fcr;
        std::uint8_t ier;
        std::vector<Arrival> arrivals;
        bool drains;  // false: a program that leaves the FIFO alone
    } cases[] = {
        {"no FIFO: every character", kNoFifo, kRxData, spaced(6, 1000, 3000), true},
        {"trigger 4, characters back to back", kTrigger4, kRxData, spaced(10, 1000, kCharUs), true},
        {"trigger 4, read in one burst", kTrigger4, kRxData, spaced(10, 1000, 0), true},
        {"trigger 8, two bursts", kTrigger8, kRxData,
         [&] {
             std::vector<Arrival> a = spaced(3, 1000, kCharUs);
             for (const Arrival& b : spaced(12, 20'000, kCharUs)) a.push_back(b);
             return a;
         }(),
         true},
        {"an error behind the head", kTrigger8, kRxAndErrors, with_error, true},
        {"a break at the head", kTrigger8, kRxAndErrors, break_first, true},
        {"left alone until it overruns", kTrigger8, kRxAndErrors, spaced(20, 1000, kCharUs), false},
    };
    // What the program finds at one interrupt. Times are relative to the start, and bytes holds
    // all that it read from the FIFO then.
    struct Seen {
        std::int64_t at_us;
        std::uint8_t iir;
        std::uint8_t lsr;
        std::vector<std::uint8_t> bytes;
        bool operator==(const Seen&) const = default;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Seen> seen[2];
        int wake_ups[2] = {0, 0};
        // The same script twice: first with a line asked for every character, then with one that
        // names them ahead.
        for (int knows = 0; knows < 2; ++knows) {
            Rig r;
            r.line.knows_ahead = knows == 1;
            r.SetSpeed(12, 0x03);
            r.Out(kFcr, c.fcr);
            r.Out(kMcr, 0x0B);
            r.Out(kIer, c.ier);
            const std::int64_t t0 = r.Now();
            for (const Arrival& a : c.arrivals) r.line.Arrive(t0 + a.at_us, a.c);
            // The arrivals were queued without the UART being told, so it has to look at the line
            // before its due time means anything.
            r.uart.Service(r.Now());
            // RunUntil's loop written out, because here each wake-up is counted and the program
            // acts at every interrupt.
            for (int steps = 0; steps < 1000; ++steps) {
                const std::int64_t due = r.uart.NextDueUs();
                ASSERT_GT(due, r.Now());
                if (due > t0 + 100'000) break;
                ++wake_ups[knows];
                r.clock.Set(due);
                r.uart.Service(due);
                const std::uint8_t iir = r.In(kIir) & 0x0F;
                // Bit 0 set means no interrupt is pending: the wake-up has been counted, but the
                // program would not have noticed it.
                if (iir & 0x01) continue;
                // IIR has to be read before LSR, since the LSR read clears the error bits and with
                // them a line status interrupt.
                Seen s{due - t0, iir, r.In(kLsr), {}};
                // Left alone, the FIFO keeps its interrupt and the program
                // finds it at whatever wake-up: what counts is the moment
                // the overrun shows.
                constexpr std::uint8_t kOverrun = 0x02;
                // Twenty characters meet sixteen places, so the overrun comes with the 17th, which
                // arrives at 1000 + 16 x 1042 = 17672 us.
                if (!c.drains && !(s.lsr & kOverrun)) continue;
                if (c.drains) {
                    // Starts from the LSR value already read and reads on until data ready is off,
                    // as an interrupt handler empties the FIFO.
                    for (std::uint8_t lsr = s.lsr; lsr & 0x01; lsr = r.In(kLsr))
                        s.bytes.push_back(r.In(kRbr));
                }
                seen[knows].push_back(s);
                if (!c.drains) break;
            }
        }
        // Two empty records would be equal too, and the comparison would prove nothing.
        EXPECT_FALSE(seen[0].empty());
        EXPECT_EQ(seen[1], seen[0]);
        EXPECT_LE(wake_ups[1], wake_ups[0]);
        // Fewer wake-ups are demanded where characters below the trigger can be slept through.
        // Without a FIFO each character interrupts, so there is nothing to save.
        if (c.fcr != kNoFifo && c.drains) {
            EXPECT_LT(wake_ups[1], wake_ups[0]);
        }
    }
}

}  // namespace
}  // namespace etacs::platform
