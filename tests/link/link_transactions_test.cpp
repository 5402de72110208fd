// The transactions against the simulated telephone, in virtual time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkFixture.h"
#include "PhoneRig.h"
#include "UartProbe.h"
#include "platform/SerialCards.h"
#include "sim/SimLine.h"

namespace etacs::link::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts a simulated telephone on the fixture's line. A test calls Start before anything else,
// because Telephone() goes through the pointer that Start sets. The helpers then work on the PC's
// side of the link, and the tests compare the result with the telephone's own memory, speed and
// mode.
class LinkTransactionsTest : public LinkFixture {
protected:
    void Start(sim::Faults faults = {}, sim::Memory memory = sim::DefaultMemory()) {
        auto owned = std::make_unique<sim::SimLine>(memory, faults);
        // Connect takes over the ownership, so the pointer is fetched before the move and is good
        // only while the fixture keeps the line.
        sim_line = owned.get();
        Connect(std::move(owned));
        // Powered and showing its idle display.
        Run(1000);
    }
    sim::Telephone& Telephone() { return sim_line->Phone(); }
    // The PC's speed, from the divisor the UART holds.
    std::uint32_t PcBaud() {
        // 115200 over the divisor is the speed: 12 gives 9600, 24 gives 4800 and 192 gives 600. A
        // divisor of 0 is answered with 0, since it can't be divided by.
        const std::uint16_t divisor = support::ReadDivisor(pc.Bus(), kCom1);
        return divisor == 0 ? 0 : 115200u / divisor;
    }
    bool EnterAndConfirm() {
        return Phone().EnterTestMode() && Phone().QueryPhoneType() == kSupportedPhoneType;
    }
    // ReadArea takes its arguments from the protocol's members, so all four are set before each
    // call. The vector's size is the capacity, so the caller sizes it beforehand; how much of it
    // was filled is in AreaCount afterwards.
    std::uint16_t ReadInto(std::uint8_t area, std::uint8_t nibble, Bytes& into) {
        Phone().NibbleMode = nibble;
        Phone().AreaBuffer = into.data();
        Phone().AreaCapacity = static_cast<std::uint16_t>(into.size());
        Phone().AreaNumber = area;
        return Phone().ReadArea();
    }
    // Here AreaCount is an input, the number of bytes to send, where a read leaves its result in
    // it. MaxFrameBytes has to be set as well, since it decides how the area is cut into frames.
    std::uint16_t WriteFrom(std::uint8_t area, std::uint8_t nibble, Bytes& from,
                            std::uint16_t max_frame) {
        Phone().NibbleMode = nibble;
        Phone().AreaBuffer = from.data();
        Phone().AreaCount = static_cast<std::uint16_t>(from.size());
        Phone().AreaNumber = area;
        Phone().MaxFrameBytes = max_frame;
        return Phone().WriteArea();
    }
    // EndTestMode only starts the closing, which then runs on the clock. SetPortSpeed uses the
    // link and so waits for the rest of it first; the leave command still goes out at the speed
    // the telephone listens at, and both ends are at rest on return.
    void Finish() {
        Phone().EndTestMode();
        Phone().SetPortSpeed(600);
    }

    sim::SimLine* sim_line = nullptr;
};

TEST_F(LinkTransactionsTest, EnterTestModeSeesTestInputInTheVisibleText) {
    Start();
    EXPECT_TRUE(Phone().EnterTestMode());
    // The text line has 23 places and the visible part starts at 13, so the ten characters of
    // "TEST INPUT" fill it exactly.
    EXPECT_EQ(Phone().TextLine.substr(13), "TEST INPUT");
    EXPECT_TRUE(Telephone().InTestMode());
}

TEST_F(LinkTransactionsTest, TestInputOnePlaceToTheLeftDoesNotCount) {
    sim::Faults f;
    f.shifted_test_text = true;
    Start(f);
    const std::int64_t start = clock.NowUs();
    EXPECT_FALSE(Phone().EnterTestMode());
    EXPECT_EQ(Phone().TextLine.substr(12, 10), "TEST INPUT");
    // The text is there but starts at 12, so EnterTestMode goes on looking until its 60 ticks are
    // over. The first tick may come at once, which leaves 59 full periods of 54.9 ms, about 3.2 s,
    // as the least it can take.
    EXPECT_GT(ElapsedMs(start), 59 * 54.9);
}

TEST_F(LinkTransactionsTest, TypeCodeRepeatedThreeTimesAmongOthers) {
    sim::Faults f;
    // The 13 comes three times but never twice running, and the 5 comes twice. The query therefore
    // has to count repeats of a code over the whole reply instead of waiting for an unbroken run.
    f.type_reply = {13, 5, 13, 5, 13};
    Start(f);
    ASSERT_TRUE(Phone().EnterTestMode());
    EXPECT_EQ(Phone().QueryPhoneType(), kSupportedPhoneType);
}

TEST_F(LinkTransactionsTest, AnotherTypeIsLeftByItsKeys) {
    sim::Faults f;
    f.other_type = true;
    Start(f);
    ASSERT_TRUE(Phone().EnterTestMode());
    const std::uint8_t type = Phone().QueryPhoneType();
    // A telephone that answers with another type is a different outcome from one whose type never
    // became known, and only the supported type may go on to a speed change.
    EXPECT_NE(type, kSupportedPhoneType);
    EXPECT_NE(type, kUnknownPhoneType);
    Phone().EndTestModeByKeys();
    EXPECT_TRUE(Phone().PausePending()) << "returns before the closing pause";
    Phone().FinishPause();
    EXPECT_FALSE(Telephone().InTestMode());
}

TEST_F(LinkTransactionsTest, SpeedChangeMovesBothEnds) {
    Start();
    ASSERT_TRUE(EnterAndConfirm());
    EXPECT_TRUE(Phone().ChangeLinkSpeed(9600));
    EXPECT_EQ(PcBaud(), 9600u);
    EXPECT_EQ(Telephone().Baud(), 9600u);
    Finish();
    EXPECT_EQ(PcBaud(), 600u);
    EXPECT_EQ(Telephone().Baud(), 600u);
    EXPECT_FALSE(Telephone().InTestMode());
}

TEST_F(LinkTransactionsTest, SpeedChangeWithoutEchoKeepsThePcSpeed) {
    sim::Faults f;
    f.no_echo = true;
    Start(f);
    ASSERT_TRUE(EnterAndConfirm());
    // The PC changes its own speed only after the telephone has echoed the command. Without the
    // echo both ends are still at 600 and can still understand each other.
    EXPECT_FALSE(Phone().ChangeLinkSpeed(9600));
    EXPECT_EQ(PcBaud(), 600u);
}

TEST_F(LinkTransactionsTest, WrongSpeedReplyLeavesThePcAtTheNewSpeed) {
    sim::Faults f;
    f.wrong_speed_reply = true;
    Start(f);
    ASSERT_TRUE(EnterAndConfirm());
    EXPECT_FALSE(Phone().ChangeLinkSpeed(9600));
    // The reply that turns out wrong is read after the PC has switched, so a failed change can
    // leave the port at either speed. A caller can't take false to mean 600.
    EXPECT_EQ(PcBaud(), 9600u);
    // What the operations do then: leave, and the PC back at 600.
    Finish();
    EXPECT_EQ(PcBaud(), 600u);
}

TEST_F(LinkTransactionsTest, ReadExchangeAt9600BringsTheTelephonesData) {
    Start();
    const support::ReadExchange r = support::RunReadExchange(Phone());
    const sim::Memory& m = Telephone().Mem();
    ASSERT_TRUE(r.entered);
    EXPECT_EQ(r.type, kSupportedPhoneType);
    ASSERT_TRUE(r.speed_changed);
    EXPECT_EQ(r.customer_result, transfer::kDone);
    EXPECT_EQ(r.country_result, transfer::kDone);
    EXPECT_EQ(r.customer, m.customer);
    // Records 0 and 1 are in use: two records of two frames each.
    EXPECT_EQ(r.country_frames, 4);
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_TRUE(std::equal(m.country[k].begin(), m.country[k].end(),
                               r.country.begin() + static_cast<long>(138 * k)))
            << "record " << k;
    EXPECT_EQ(PcBaud(), 600u);
    EXPECT_FALSE(Telephone().InTestMode());
}

TEST_F(LinkTransactionsTest, WriteAt4800StoresEveryArea) {
    Start();
    // Each area gets a pattern of its own, so data stored in the wrong place or shifted by a byte
    // shows up: the customer bytes run up from 1, the radio bytes down from 255, and the record
    // goes in steps of 3 and wraps at 256.
    Bytes customer(78), radio(163), record(138);
    for (std::size_t i = 0; i < customer.size(); ++i)
        customer[i] = static_cast<std::uint8_t>(i + 1);
    for (std::size_t i = 0; i < radio.size(); ++i) radio[i] = static_cast<std::uint8_t>(255 - i);
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i * 3);
    // The first byte of a country record is its number, which is why the record is looked for in
    // country[2] below.
    record[0] = 2;
    ASSERT_TRUE(EnterAndConfirm());
    ASSERT_TRUE(Phone().ChangeLinkSpeed(4800));
    EXPECT_EQ(Telephone().Baud(), 4800u);
    // The frame counts fit a limit counted in nibbles, two to a byte: 78 bytes make 156 and go
    // into one frame of 196, 163 make 326 and need two, and 138 make 276, exactly two frames of
    // 138.
    EXPECT_EQ(WriteFrom(area::kCustomer, 1, customer, 196), transfer::kDone);
    EXPECT_EQ(Phone().FrameCount, 1);
    EXPECT_EQ(WriteFrom(area::kRadio, 1, radio, 196), transfer::kDone);
    EXPECT_EQ(Phone().FrameCount, 2);
    EXPECT_EQ(WriteFrom(area::kCountry, 1, record, 138), transfer::kDone);
    EXPECT_EQ(Phone().FrameCount, 2);
    Finish();
    const sim::Memory& m = Telephone().Mem();
    EXPECT_TRUE(std::equal(customer.begin(), customer.end(), m.customer.begin()));
    EXPECT_TRUE(std::equal(radio.begin(), radio.end(), m.radio.begin()));
    EXPECT_TRUE(std::equal(record.begin(), record.end(), m.country[2].begin()));
}

TEST_F(LinkTransactionsTest, ShortNumbersTravelOneRecordPerFrame) {
    Start();
    const sim::Memory before = Telephone().Mem();
    ASSERT_FALSE(before.short_numbers.empty());
    ASSERT_TRUE(EnterAndConfirm());
    ASSERT_TRUE(Phone().ChangeLinkSpeed(9600));
    // The buffer is larger than what comes in, so the comparison below stops at AreaCount.
    Bytes got(9353);
    EXPECT_EQ(ReadInto(area::kShortNumbers, 0, got), transfer::kDone);
    EXPECT_EQ(Phone().FrameCount, before.short_numbers.size());
    Bytes expected;
    for (const auto& [position, record] : before.short_numbers)
        expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(Bytes(got.begin(), got.begin() + Phone().AreaCount), expected);

    // Position 7: "12" named "AB"; position 1 emptied.
    Bytes records{0, 7, 0, 2, 0x12, 17, 18, 16, 16, 16, 16, 16, 16, 16, 16,
                  0, 1, 0, 0, 16,   16, 16, 16, 16, 16, 16, 16, 16, 16};
    // The two records are 15 and 14 bytes, the second shorter because it has no digits. Their 29
    // bytes would fit into one frame of 46, yet two go out, as a frame never holds more than one
    // record here.
    EXPECT_EQ(WriteFrom(area::kShortNumbers, 0, records, 46), transfer::kDone);
    EXPECT_EQ(Phone().FrameCount, 2);
    Finish();
    const auto& stored = Telephone().Mem().short_numbers;
    ASSERT_TRUE(stored.count(7));
    EXPECT_EQ(stored.at(7), Bytes(records.begin(), records.begin() + 15));
    // A record with no digits and a blank name removes the entry instead of storing an empty one.
    EXPECT_FALSE(stored.count(1));
}

TEST_F(LinkTransactionsTest, EsnComesDigitByDigit) {
    Start();
    ASSERT_TRUE(EnterAndConfirm());
    Phone().SendByte(0xE0);
    Phone().SendByte(0x4D);
    // The telephone echoes 0x4D when it is ready. From here on each request waits for its answer
    // before the next goes out, so that every byte received belongs to a known request.
    ASSERT_TRUE(Phone().WaitForByte(9, 0x4D));
    Bytes decimal, hex;
    std::uint8_t b = 0;
    Phone().SendByte(0x2F);
    Phone().SendByte(0xD0);
    ASSERT_TRUE(Phone().ReceiveTimed(9, b));
    decimal.push_back(b);
    // The first digit came with 0x2F 0xD0 and each 0xE5 brings the next, eleven in all.
    for (int i = 0; i < 10; ++i) {
        Phone().SendByte(0xE5);
        ASSERT_TRUE(Phone().ReceiveTimed(9, b));
        decimal.push_back(b);
    }
    for (std::uint8_t i = 1; i <= 4; ++i) {
        Phone().SendByte(0x06);
        // The second byte is one more than the count, so the four requests carry 2 to 5.
        Phone().SendByte(static_cast<std::uint8_t>(i + 1));
        ASSERT_TRUE(Phone().ReceiveTimed(9, b));
        hex.push_back(b);
    }
    Phone().SendByte(0x00);
    Phone().SendByte(0x00);
    Phone().EndTestMode();
    const sim::Memory& m = Telephone().Mem();
    EXPECT_EQ(hex, Bytes(m.esn.begin(), m.esn.end()));
    const auto digits = sim::EsnDigits(m.esn);
    EXPECT_EQ(decimal, Bytes(digits.begin(), digits.end()));
    // This holds although the closing is still running, because the speed was never changed in
    // this test.
    EXPECT_EQ(PcBaud(), 600u);
}

TEST_F(LinkTransactionsTest, HandsetKeysChangeTheTelephonesDisplay) {
    Start();
    // 0xED follows each key, and 0xCA is the key for 0, in line with code 10 being the digit 0 on
    // the display.
    for (std::uint8_t key : {0xC1, 0xED, 0xC2, 0xED, 0xCA, 0xED}) {
        Phone().SendByte(key);
        // PumpTicks also interprets what arrives while it waits, which is how NumberLine comes to
        // change without a call to PollHandset.
        Phone().PumpTicks(1);
    }
    Phone().PumpTicks(4);
    EXPECT_EQ(Phone().NumberLine.substr(29), "120");
    Phone().SendByte(0xE0);  // CLR: the telephone erases with 0x38 0x39
    Phone().PumpTicks(4);
    EXPECT_EQ(Phone().NumberLine, std::string(30, ' ') + "12");
    Phone().SendByte(0xF4);  // END
    Phone().PumpTicks(4);
    EXPECT_EQ(Phone().NumberLine, std::string(32, ' '));
}

TEST_F(LinkTransactionsTest, IdleTelephoneKeepsSendingItsDisplay) {
    Start();
    Phone().Drain();
    // When each burst of display bytes began, looked at every 50 ms.
    std::vector<std::int64_t> bursts;
    std::int64_t last_byte_us = -1;
    for (int i = 0; i < 200; ++i) {  // ten seconds
        // The 50 ms step sets how exactly the start of a burst is known, and the tolerance of 100
        // ms below allows for it.
        Run(50);
        std::uint8_t b = 0;
        bool got = false;
        while (Phone().ReceiveByte(b)) got = true;
        if (!got) continue;
        const std::int64_t now = clock.NowUs();
        // A silence of more than a second separates two bursts; shorter gaps belong to the same
        // one. The first byte seen starts a burst whatever came before.
        if (last_byte_us < 0 || now - last_byte_us > 1'000'000) bursts.push_back(now);
        last_byte_us = now;
    }
    // Three bursts are the fewest that give two intervals to compare.
    ASSERT_GE(bursts.size(), 3u);
    for (std::size_t k = 1; k < bursts.size(); ++k)
        EXPECT_NEAR(bursts[k] - bursts[k - 1], sim::Telephone::kTrafficPeriodUs, 100'000) << k;
}

TEST_F(LinkTransactionsTest, BytesAtTheWrongSpeedArriveGarbled) {
    Start();
    // Only the PC moves to 9600 while the telephone stays at 600, so the command is not recognised
    // and test mode is never entered.
    Phone().SetPortSpeed(9600);
    EXPECT_FALSE(Phone().EnterTestMode());
    EXPECT_FALSE(Telephone().InTestMode());
}

// Each fault ends its transaction with the result the operations report.
struct FaultCase {
    const char* name;
    sim::Faults faults;
    int error;  // the error number the operation shows
};

// Takes a plain function pointer, so the lambdas in the table can't capture anything. Each starts
// from default faults and switches on just its own.
sim::Faults With(void (*set)(sim::Faults&)) {
    sim::Faults f;
    set(f);
    return f;
}

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

const FaultCase kFaults[] = {
    {"Silent", With([](sim::Faults& f) { f.silent = true; }), 1},
    {"ShiftedTestText", With([](sim::Faults& f) { f.shifted_test_text = true; }), 1},
    {"OtherType", With([](sim::Faults& f) { f.other_type = true; }), 2},
    {"NoEcho", With([](sim::Faults& f) { f.no_echo = true; }), 8},
    {"WrongSpeedReply", With([](sim::Faults& f) { f.wrong_speed_reply = true; }), 8},
    {"BadChecksum", With([](sim::Faults& f) { f.bad_checksum_frame = 1; }), 4},
    {"BadChecksumInCountryData", With([](sim::Faults& f) { f.bad_checksum_frame = 3; }), 4},
    {"StopMidFrame", With([](sim::Faults& f) { f.stop_mid_frame = 1; }), 4},
    {"NoAcknowledgement", With([](sim::Faults& f) { f.no_ack_frame = 1; }), 5},
};

class FaultTable : public LinkTransactionsTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // A read of customer data, then country data, then a write of customer
    // data: the first failure's error number, 0 when everything worked.
    int Exchange() {
        // No leave command is sent here, since the PC never saw test mode begin. The other
        // failures leave it, each in the way that fits how far the exchange came.
        if (!Phone().EnterTestMode()) return 1;
        if (Phone().QueryPhoneType() != kSupportedPhoneType) {
            // The speed has not been changed yet, so there is nothing to put back and Finish isn't
            // needed.
            Phone().EndTestModeByKeys();
            return 2;
        }
        if (!Phone().ChangeLinkSpeed(9600)) {
            Finish();
            return 8;
        }
        Bytes customer(78), country(552);
        std::uint16_t result = ReadInto(area::kCustomer, 1, customer);
        // Each transfer runs only if the one before it gave 0, so the first failure's code is kept
        // and returned. Errors 4 and 5 come straight from the transfers, while 1, 2 and 8 are
        // chosen above.
        if (result == 0) result = ReadInto(area::kCountry, 1, country);
        if (result == 0) result = WriteFrom(area::kCustomer, 1, customer, 196);
        Finish();
        return result;
    }
};

TEST_P(FaultTable, EndsTheExchangeWithItsError) {
    Start(GetParam().faults);
    EXPECT_EQ(Exchange(), GetParam().error);
    EXPECT_EQ(PcBaud(), 600u);
    // Once the PC knew it was in test mode, it was taken out again, by the
    // end of the closing pause.
    Phone().FinishPause();
    // Error 1 is left out because the telephone may well be in test mode then: with the shifted
    // text it entered, but the PC didn't see it and sent no leave.
    if (GetParam().error != 1) {
        EXPECT_FALSE(Telephone().InTestMode());
    }
}

// The counterpart of the fault table: with no fault set the steps succeed, so the errors there
// come from the faults and not from the exchange itself.
TEST_F(LinkTransactionsTest, WithoutFaultsTheSameExchangeWorks) {
    Start();
    EXPECT_TRUE(Phone().EnterTestMode());
    EXPECT_EQ(Phone().QueryPhoneType(), kSupportedPhoneType);
    ASSERT_TRUE(Phone().ChangeLinkSpeed(9600));
    Bytes customer(78);
    EXPECT_EQ(ReadInto(area::kCustomer, 1, customer), transfer::kDone);
    EXPECT_EQ(WriteFrom(area::kCustomer, 1, customer, 196), transfer::kDone);
    Finish();
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTable, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace etacs::link::testing

namespace etacs::link::testing {
namespace {

TEST(SimulatedTelephoneOnComOne, ChosenByTheEnvironment) {
    platform::VirtualClock clock{10LL * 3600 * 1'000'000};
    platform::HeadlessPresenter presenter;
    platform::Pc pc{presenter, clock, platform::CommandLine{}};
    // The last argument stands in for the environment. Only ETACS_COM1 names the simulated
    // telephone and other variables read "none", so port 1 opens and port 2 does not, whatever the
    // machine running the test has set.
    platform::SerialCards cards(pc, sim::MakeSimLine, [](const char* name) -> const char* {
        return std::string_view(name) == "ETACS_COM1" ? "sim" : "none";
    });
    serial::UartDriver driver(pc);
    PhoneProtocol phone(driver);
    ASSERT_TRUE(phone.OpenPort(1, 600));
    pc.Delay(1000);
    EXPECT_TRUE(phone.EnterTestMode());
    EXPECT_EQ(phone.QueryPhoneType(), kSupportedPhoneType);
    phone.EndTestMode();
    EXPECT_FALSE(phone.OpenPort(2, 600));
}

}  // namespace
}  // namespace etacs::link::testing
