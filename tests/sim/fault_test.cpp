// Every fault switch, and the bytes on the line that show it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhoneDriver.h"
#include "sim/Frame.h"

namespace etacs::sim::testing {
namespace {

const Bytes kEnter = {0xDF, 0xDF, 0xDF};
const Memory kMemory = DefaultMemory();
// The clean frame the read cases build on. It is made from the same DefaultMemory() the telephones
// under test get, and it must stay below kMemory and above kCases, as constants in one file are
// set up in the order they stand.
const Bytes kCustomerFrame = EncodeFrame(kMemory.customer, true);

// Pre: in test mode. The PC's side of a change to 9600 baud.
Bytes SpeedTo9600(PhoneDriver& d) {
    // The request goes out at the old speed and its answer is collected before pc_baud changes,
    // since Send times and garbles each byte by pc_baud. The confirmation then goes at 9600, and
    // both answers are joined into one list.
    Bytes got = d.Exchange({0xE0, 0x22, 0xC4}, 200 * kMs);
    d.pc_baud = 9600;
    d.Run(200 * kMs);
    const Bytes confirm = d.Exchange({0xE0, 0x22, 0xE0});
    got.insert(got.end(), confirm.begin(), confirm.end());
    return got;
}

// Pre: in test mode. Reads the customer data, acknowledging what comes.
Bytes ReadCustomer(PhoneDriver& d) {
    // Three seconds, as a frame is slow at 600 baud: ten bits a character make 80 bytes take about
    // 1.33 s, far beyond Exchange's usual 300 ms.
    Bytes got = d.Exchange({0xE0, 0x5B, 1}, 3'000 * kMs);
    const Bytes after = d.Exchange({0xBB});
    got.insert(got.end(), after.begin(), after.end());
    return got;
}

// Pre: in test mode. Writes two frames of customer data; the answers.
Bytes WriteCustomer(PhoneDriver& d) {
    const Bytes frame = EncodeFrame(Bytes{0x01, 0x02}, true);
    // Sent in one go without waiting for answers; RunUntil picks those up between the bytes. With
    // no_ack_frame = 1 the command gets BB, the first frame nothing and the second BB, hence two
    // BB in the NoAck case.
    return d.Exchange(Concat({{0xE0, 0x5C, 1}, frame, frame, {0xBD}}), 1'000 * kMs);
}

struct FaultCase {
    const char* name;
    std::function<void(Faults&)> set;
    std::function<Bytes(PhoneDriver&)> exchange;  // starts in test mode
    Bytes expected;
};

Bytes WithBadSum(Bytes frame) {
    // Flipping one bit always gives a different last byte, whatever the sum was. The frame must
    // not be empty.
    frame.back() ^= 0x01;
    return frame;
}

// A read here holds a single frame, so bad_checksum_frame = 2 is never reached and
// BadChecksumLater expects the clean frame.
const FaultCase kCases[] = {
    {"OtherType",
     [](Faults& f) { f.other_type = true; },
     [](PhoneDriver& d) {
         return d.Exchange({0xAB, 0xAB, 0xAB});
     },
     {7, 7, 7}},
    {"TypeReply",
     [](Faults& f) {
         f.type_reply = {13, 5, 13, 5, 13};
     },
     [](PhoneDriver& d) {
         return d.Exchange({0xAB, 0xAB, 0xAB});
     },
     {13, 5, 13, 5, 13}},
    {"NoEcho", [](Faults& f) { f.no_echo = true; }, SpeedTo9600, {4}},
    {"WrongSpeedReply",
     [](Faults& f) { f.wrong_speed_reply = true; },
     SpeedTo9600,
     {0x22, 0x22, 3}},
    // Counted per read: every read's first frame is the bad one.
    {"BadChecksum", [](Faults& f) { f.bad_checksum_frame = 1; },
     [](PhoneDriver& d) {
         return Concat({ReadCustomer(d), ReadCustomer(d)});
     },
     Concat(
         {{0xBB}, WithBadSum(kCustomerFrame), {0xBD, 0xBB}, WithBadSum(kCustomerFrame), {0xBD}})},
    {"BadChecksumLater", [](Faults& f) { f.bad_checksum_frame = 2; }, ReadCustomer,
     Concat({{0xBB}, kCustomerFrame, {0xBD}})},
    // Half the frame, then nothing, whatever the PC does.
    {"StopMidFrame", [](Faults& f) { f.stop_mid_frame = 1; }, ReadCustomer,
     Concat({{0xBB}, Bytes(kCustomerFrame.begin(), kCustomerFrame.begin() + 80)})},
    {"NoAck", [](Faults& f) { f.no_ack_frame = 1; }, WriteCustomer, {0xBB, 0xBB}},
};

class PhonesimFaults : public ::testing::TestWithParam<FaultCase> {};

// The faults go in at construction, so they are already active while test mode is entered. That
// entry must still answer as usual, or the case stops before its own exchange.
TEST_P(PhonesimFaults, ShowOnTheLine) {
    const FaultCase& c = GetParam();
    Faults faults;
    c.set(faults);
    PhoneDriver d(DefaultMemory(), faults);
    ASSERT_EQ(d.Exchange(kEnter), Concat({{0x31}, kTestInputCodes}));
    EXPECT_EQ(c.exchange(d), c.expected);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Switches, PhonesimFaults, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhonesimFaultSwitches, NoAckKeepsTheFrameOut) {
    for (int n : {1, 2}) {
        Faults faults;
        faults.no_ack_frame = n;
        PhoneDriver d(DefaultMemory(), faults);
        d.Exchange(kEnter);
        const Bytes first = EncodeFrame(Bytes{0x01, 0x02}, true);
        const Bytes second = EncodeFrame(Bytes{0x03}, true);
        EXPECT_EQ(d.Exchange({0xE0, 0x5C, 1}), Bytes{0xBB});
        EXPECT_EQ(d.Exchange(first), n == 1 ? Bytes{} : Bytes{0xBB});
        EXPECT_EQ(d.Exchange(second), n == 2 ? Bytes{} : Bytes{0xBB});
        const auto& customer = d.phone.Mem().customer;
        // A frame without its BB is not stored, and the next one takes its place: with n = 1 the
        // 03 of the second frame lands at the start, with n = 2 the 01 of the first stays.
        EXPECT_EQ(customer[0], n == 1 ? 0x03 : 0x01) << n;
        EXPECT_EQ(customer[2], kMemory.customer[2]) << n;
    }
}

TEST(PhonesimFaultSwitches, SilentSendsNothingEver) {
    Faults faults;
    faults.silent = true;
    PhoneDriver d(DefaultMemory(), faults);
    EXPECT_EQ(d.Exchange(Concat({kEnter, {0xAB, 0xAB, 0xAB, 0xC1}}), 10'000 * kMs), Bytes{});
    EXPECT_FALSE(d.phone.InTestMode());
    // PhoneDriver's constructor throws the power-up display away, so a bare Telephone is needed to
    // see that none is sent.
    Telephone fresh(DefaultMemory(), faults);
    fresh.PowerUp(0);
    fresh.Advance(1'000 * kMs);
    EXPECT_FALSE(fresh.TakeOutput(1'000 * kMs)) << "not even the power-up display";
}

TEST(PhonesimFaultSwitches, ShiftedTestTextHasOneBlankMore) {
    Faults faults;
    faults.shifted_test_text = true;
    PhoneDriver d(DefaultMemory(), faults);
    EXPECT_EQ(d.Exchange(kEnter), Concat({{0x31}, kTestInputCodes, {0x10}}));
}

}  // namespace
}  // namespace etacs::sim::testing
