// The telephone outside and inside test mode, driven in virtual time: the
// idle display and its traffic, handset keys, entering and leaving test
// mode, the type query, the speed change and the ESN.

#include "sim/Telephone.h"

#include <gtest/gtest.h>

#include <string>

#include "PhoneDriver.h"
#include "sim/Codes.h"
#include "sim/DisplayText.h"

namespace etacs::sim::testing {
namespace {

// The dialling key of digit n, 1 to 9.
constexpr std::uint8_t Digit(int n) {
    // Counts up from kDigit1, so it needs the codes of 1 to 9 to be consecutive: Digit(3) is
    // kDigit1 + 2. Zero is outside its range; use key::kDigit0.
    return static_cast<std::uint8_t>(key::kDigit1 + n - 1);
}

// Texts as the telephone sends them, in display codes and not ASCII. These go out at their own
// length, while a short number's name, as in kHome, is filled up with 0x10 to ten codes.
const Bytes kInService = {0x19, 0x1E, 0x10, 0x23, 0x15, 0x22, 0x27, 0x19, 0x13, 0x15};
const Bytes kCalling = {0x13, 0x11, 0x1C, 0x1C, 0x19, 0x1E, 0x17};
const Bytes kLocked = {0x1C, 0x1F, 0x13, 0x1B, 0x15, 0x14};
const Bytes kOwnNumber = {0x1F, 0x28, 0x1E, 0x10, 0x1E, 0x25, 0x1D, 0x12, 0x15, 0x22};
// HOME, the name of the default memory's first short number.
const Bytes kHome = {0x18, 0x1F, 0x1D, 0x15, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10};
// Fifteen bytes: three that reset and clear, ten of text, two for the lamp. The tests compare them
// in order, after power-up and after leaving test mode alike.
const Bytes kServiceDisplay = Concat({{display::kReset, display::kClearNumber, display::kClearText},
                                      kInService,
                                      {display::kLampService, display::kLampOn}});
const Bytes kEnterTestMode = {key::kTestEntry, key::kTestEntry, key::kTestEntry};

// Walks virtual time in 1 ms steps. The fifteen characters end at 15 * 16667 = 250005 us, so half
// a second holds them all and stays short of the idle traffic at 3 s.
TEST(PhonesimTelephone, PowerUpShowsTheIdleDisplayAt600Baud) {
    Telephone phone;
    phone.PowerUp(0);
    phone.PowerUp(50 * kMs);  // already on: nothing more
    std::vector<Telephone::Output> got;
    for (std::int64_t t = 0; t <= 500 * kMs; t += kMs) {
        phone.Advance(t);
        while (auto out = phone.TakeOutput(t)) got.push_back(*out);
    }
    // Fatal, because the loop below indexes kServiceDisplay by the position in got.
    ASSERT_EQ(got.size(), kServiceDisplay.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].byte, kServiceDisplay[i]) << i;
        EXPECT_EQ(got[i].baud, 600u);
        // Back to back from power-up, ten bit times each.
        EXPECT_EQ(got[i].end_us, static_cast<std::int64_t>(i + 1) * 16667) << i;
    }
}

TEST(PhonesimTelephone, IdleTrafficRunsOnlyWhileNothingElseDoes) {
    // The key goes in at 2.5 s and moves the next traffic to about 5.5 s, so only its own digit is
    // there at 5.4 s. The changes near 5.5 s and 8.5 s are both complete by 8.7 s.
    PhoneDriver d;  // powered up at 0; the first traffic is due at 3 s
    d.RunUntil(2'500 * kMs);
    EXPECT_EQ(d.Exchange({0xC1}, 0), Bytes{});
    d.RunUntil(5'400 * kMs);
    EXPECT_EQ(d.Take(), Bytes{0x01}) << "a key puts the traffic off by a whole period";
    d.RunUntil(8'700 * kMs);
    EXPECT_EQ(d.Take(), (Bytes{0x7C, 0x01, 0xA2, 0x7C, 0x00, 0xA3}));

    EXPECT_EQ(d.Exchange(kEnterTestMode).front(), 0x31);
    // More than six periods of the idle traffic, so a timer left running in test mode would show.
    d.Run(20'000 * kMs);
    EXPECT_EQ(d.Take(), Bytes{}) << "test mode is quiet";
}

// Keys sent to a telephone just powered up, all the bytes it sends in return, and the number it
// holds afterwards.
struct KeyCase {
    const char* name;
    Bytes keys;
    Bytes display;
    std::string number;
};

// A digit is shown as its own value, but 0 as 10, star as 11 and hash as 12; releases show
// nothing. The MODE layer is in the key codes themselves: kModeDigit9 works without kModeOn before
// it, which only lights the lamp. While locked, digits and SEND are dropped, so of the two 1s in
// that case only the one after unlocking counts.
const KeyCase kKeyCases[] = {
    {"DigitsWithReleases",
     {key::kDigit1, key::kRelease, Digit(2), key::kRelease, key::kDigit0, key::kRelease, key::kStar,
      key::kHash},
     {1, 2, 10, 11, 12},
     "120*#"},
    {"ClearErasesTheLastDigit",
     {key::kDigit1, Digit(2), key::kClear},
     {1, 2, display::kDeleteLast, display::kInsertBlank},
     "1"},
    {"ClearOnNothingShowsNothing", {key::kClear}, {}, ""},
    {"SendCalls",
     {key::kDigit9, key::kSend},
     Concat({{9, display::kClearText}, kCalling, {display::kSpeechOn}}),
     "9"},
    {"SendWithoutNumber", {key::kSend}, {}, ""},
    {"EndHangsUp",
     {key::kDigit9, key::kSend, key::kEnd},
     Concat({{9, display::kClearText},
             kCalling,
             {display::kSpeechOn, display::kClearNumber, display::kSpeechOff, display::kClearText},
             kInService}),
     ""},
    {"ModeLamp",
     {key::kModeOn, key::kModeOff},
     {display::kLampA, display::kLampOn, display::kLampA, display::kLampOff},
     ""},
    // The MODE layer: a digit shows the short number kept there.
    {"ModeDigitShowsAShortNumber",
     {key::kModeOn, key::kModeDigit1},
     Concat({{display::kLampA, display::kLampOn, display::kClearNumber, 10, 1, 2, 3, 4, 5, 6, 7, 8,
              9, display::kClearText},
             kHome}),
     "0123456789"},
    {"ModeDigitOfAnEmptyPosition",
     {key::kModeDigit9},
     Concat({{display::kClearNumber, display::kClearText}, {0x15, 0x1D, 0x20, 0x24, 0x2A}}),
     ""},
    {"ModeStarLocksAndHashUnlocks",
     {key::kModeStar, key::kDigit1, key::kSend, key::kModeHash, key::kDigit1},
     Concat({{display::kLockedOn, display::kClearText},
             kLocked,
             {display::kLockedOff, display::kClearText},
             kInService,
             {1}}),
     "1"},
    {"ModeClearClearsTheNumber",
     {key::kDigit1, Digit(2), key::kModeClear},
     {1, 2, display::kClearNumber},
     ""},
    {"ModeRecallShowsTheOwnNumber",
     {key::kModeRecall},
     Concat(
         {{display::kClearNumber, 10, 4, 1, 2, 3, 4, 5, 6, 7, 8, display::kClearText}, kOwnNumber}),
     "0412345678"},
    {"RecallBringsBackTheLastNumberCalled",
     {key::kDigit9, key::kSend, key::kEnd, key::kRecall},
     Concat({{9, display::kClearText},
             kCalling,
             {display::kSpeechOn, display::kClearNumber, display::kSpeechOff, display::kClearText},
             kInService,
             {display::kClearNumber, 9}}),
     "9"},
    {"TestCommandsAreNotAnswered",
     {command::kTypeQuery, command::kTypeQuery, command::kTypeQuery, command::kSpeed,
      command::kReadArea, command::kEsn, command::kWriteArea, command::kLeave},
     {},
     ""},
    {"TestEntryInterrupted",
     {key::kTestEntry, key::kTestEntry, Digit(3), key::kTestEntry},
     {3},
     "3"},
};

class PhonesimHandsetKeys : public ::testing::TestWithParam<KeyCase> {};

// Each case gets its own driver, so a lock, a call or a number to recall never carries over to the
// next.
TEST_P(PhonesimHandsetKeys, ShowOnTheDisplay) {
    PhoneDriver d;
    // One second is enough for the longest answer, 26 characters or about 433 ms, and ends before
    // idle traffic could mix with it.
    EXPECT_EQ(d.Exchange(GetParam().keys, 1'000 * kMs), GetParam().display);
    EXPECT_EQ(d.phone.DialledNumber(), GetParam().number);
    EXPECT_FALSE(d.phone.InTestMode());
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Keys, PhonesimHandsetKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhonesimTelephone, TheNumberStopsAt32Digits) {
    PhoneDriver d;
    const Bytes keys(40, Digit(5));
    // The last eight keys are neither shown nor stored. The parentheses matter: Bytes{32, 5} would
    // be two bytes, not 32 fives.
    EXPECT_EQ(d.Exchange(keys, 1'000 * kMs), Bytes(32, 5));
    EXPECT_EQ(d.phone.DialledNumber(), std::string(32, '5'));
}

TEST(PhonesimTelephone, ThirdEntryKeyShowsTestInput) {
    PhoneDriver d;
    // The count of entry keys outlasts the pause between two exchanges: the single key sent next
    // is the third and completes the entry.
    EXPECT_EQ(d.Exchange({key::kTestEntry, key::kTestEntry}), Bytes{});
    EXPECT_FALSE(d.phone.InTestMode());
    EXPECT_EQ(d.Exchange({key::kTestEntry}), Concat({{display::kClearText}, kTestInputCodes}));
    EXPECT_TRUE(d.phone.InTestMode());
}

TEST(PhonesimTelephone, TypeQueryAnswersOnTheThirdQuery) {
    PhoneDriver d;
    d.Exchange(kEnterTestMode);
    EXPECT_EQ(d.Exchange({0xAB, 0xAB}), Bytes{});
    EXPECT_EQ(d.Exchange({0xAB}), (Bytes{13, 13, 13}));
    // The answer before this used up the count, so these two queries start a new run, and 0xE0
    // breaks it before the last one.
    EXPECT_EQ(d.Exchange({0xAB, 0xAB, 0xE0, 0xAB}), Bytes{}) << "three in a row only";
}

// The key that picks a speed, the speed, and the code that follows 0x22 when the telephone
// confirms it.
struct SpeedCase {
    std::uint8_t key;
    std::uint32_t baud;
    std::uint8_t reply;
};

class PhonesimSpeedChange : public ::testing::TestWithParam<SpeedCase> {};

// The order is fixed: the echo comes at the old speed, the key switches without a reply, and only
// when the PC repeats 0xE0 0x22 at the new speed does the telephone confirm.
TEST_P(PhonesimSpeedChange, EchoSwitchAndConfirmAtTheNewSpeed) {
    const SpeedCase& c = GetParam();
    PhoneDriver d;
    d.Exchange(kEnterTestMode);
    EXPECT_EQ(d.Exchange({0xE0, 0x22}), Bytes{0x22});
    d.Send({c.key});
    EXPECT_EQ(d.phone.Baud(), c.baud) << "switched as soon as the key is in";
    d.Run(200 * kMs);
    d.pc_baud = c.baud;
    d.Run(200 * kMs);
    EXPECT_EQ(d.Take(), Bytes{});
    d.Send({0xE0, 0x22});
    // Send has moved the clock to the end of the last byte, so this is when 0x22 was fully in; the
    // 2 ms count from here.
    const std::int64_t arrived_us = d.now;
    d.Run(300 * kMs);
    ASSERT_EQ(d.outputs.size(), 2u);
    // Ten bit times in us, rounded up: 16667 at 600 baud, 1042 at 9600. At 9600 the first byte
    // thus ends 3042 us after the arrival and the second at 4084.
    const std::int64_t char_us = (10'000'000 + c.baud - 1) / c.baud;
    EXPECT_EQ(d.outputs[0].end_us, arrived_us + 2 * kMs + char_us) << "answered after 2 ms";
    EXPECT_EQ(d.outputs[1].end_us - d.outputs[0].end_us, char_us);
    for (const Telephone::Output& o : d.outputs) EXPECT_EQ(o.baud, c.baud);
    EXPECT_EQ(d.Take(), (Bytes{0x22, c.reply}));
    EXPECT_EQ(d.Exchange({0xE0}), Bytes{});
    EXPECT_EQ(d.Exchange({0xE0, 0xAB, 0xAB, 0xAB}), (Bytes{13, 13, 13})) << "commands again";
}

// 600 is a case too: choosing the speed already in use still goes through the whole exchange.
INSTANTIATE_TEST_SUITE_P(Speeds, PhonesimSpeedChange,
                         ::testing::Values(SpeedCase{0xCA, 600, 10}, SpeedCase{0xC1, 1200, 1},
                                           SpeedCase{0xC2, 2400, 2}, SpeedCase{0xC3, 4800, 3},
                                           SpeedCase{0xC4, 9600, 4}),
                         [](const auto& info) { return std::to_string(info.param.baud); });

TEST(PhonesimTelephone, AnotherKeyEndsTheSpeedChangeAtTheOldSpeed) {
    PhoneDriver d;
    d.Exchange(kEnterTestMode);
    EXPECT_EQ(d.Exchange({0xE0, 0x22}), Bytes{0x22});
    d.Exchange({0xC7});
    EXPECT_EQ(d.phone.Baud(), 600u);
    // Were the change still open, the answer would be 0x22 and a speed code, as in the
    // confirmation.
    EXPECT_EQ(d.Exchange({0xE0, 0x22}), Bytes{0x22}) << "a fresh start, not a confirmation";
}

TEST(PhonesimTelephone, SpeedBytesThatArriveGarbledAreNoCommand) {
    PhoneDriver d;
    d.Exchange(kEnterTestMode);
    // The telephone is at 9600 from here on, while pc_baud stays at 600.
    d.Exchange({0xE0, 0x22, 0xC4});
    // The PC has not changed its speed: at 9600 the telephone hears no 0x22.
    EXPECT_EQ(d.Exchange({0xE0, 0x22}), Bytes{});
}

TEST(PhonesimTelephone, EsnDigitsAndBytes) {
    PhoneDriver d;
    d.Exchange(kEnterTestMode);
    EXPECT_EQ(d.Exchange({0xE0, 0x4D}), Bytes{0x4D});
    Bytes asks = {0x2F, 0xD0};
    for (int i = 0; i < 10; ++i) asks.push_back(0xE5);
    // The opening two bytes bring the first digit and each 0xE5 one more, eleven in all. They are
    // 138, which is 0x8A, and 01194948, which is 0x123BC4: the same ESN that is read as bytes
    // below.
    EXPECT_EQ(d.Exchange(asks, 1'000 * kMs), (Bytes{1, 3, 8, 0, 1, 1, 9, 4, 9, 4, 8}));
    EXPECT_EQ(d.Exchange({0x06, 0x02, 0x06, 0x03, 0x06, 0x04, 0x06, 0x05}),
              (Bytes{0x8A, 0x12, 0x3B, 0xC4}));
    EXPECT_EQ(d.Exchange({0x00, 0x00}), Bytes{});
    EXPECT_EQ(d.Exchange({0xE0, 0x22}), Bytes{0x22}) << "commands again";
}

// Three digits and eight, each part filled with leading zeros: 0A 98 96 80 gives 010 and 10000000.
TEST(PhonesimTelephone, EsnDigitsAreTheTopByteAndTheLow24BitsInDecimal) {
    struct Case {
        std::array<std::uint8_t, 4> esn;
        const char* digits;
    } cases[] = {
        {{0x00, 0x00, 0x00, 0x07}, "00000000007"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "25516777215"},
        {{0x0A, 0x98, 0x96, 0x80}, "01010000000"},
    };
    for (const Case& c : cases) {
        std::string got;
        // EsnDigits gives plain values, with zero as 0 and not as the 10 that a dialled zero
        // shows.
        for (std::uint8_t digit : EsnDigits(c.esn)) got.push_back(static_cast<char>('0' + digit));
        EXPECT_EQ(got, c.digits);
    }
}

struct LeaveCase {
    const char* name;
    Bytes bytes;
};

class PhonesimLeaving : public ::testing::TestWithParam<LeaveCase> {};

// The telephone is first taken to 9600 and the change confirmed and closed, so that the return to
// 600 is a real one.
TEST_P(PhonesimLeaving, BringsBackTheIdleDisplayAt600Baud) {
    PhoneDriver d;
    d.Exchange(kEnterTestMode);
    d.Exchange({0xE0, 0x22, 0xC4});
    d.pc_baud = 9600;
    d.Exchange({0xE0, 0x22, 0xE0});
    d.Send(GetParam().bytes);
    EXPECT_FALSE(d.phone.InTestMode());
    EXPECT_EQ(d.phone.Baud(), 600u);
    d.pc_baud = 600;
    d.Run(500 * kMs);
    EXPECT_EQ(d.Take(), kServiceDisplay);
    // With the 500 ms before, this passes one traffic period but not two, so exactly one change is
    // due, and it starts with the same value as after power-up.
    d.Run(3'000 * kMs);
    EXPECT_EQ(d.Take(), (Bytes{0x7C, 0x01, 0xA2})) << "traffic again";
}

// The keys must come in this order, but releases between them do not count, and a second 0xCB
// starts the sequence again instead of spoiling it.
INSTANTIATE_TEST_SUITE_P(
    Ways, PhonesimLeaving,
    ::testing::Values(LeaveCase{"Command", {0xBD, 0xE0, 0x63}},
                      LeaveCase{"Keys", {0xCB, 0xC9, 0xC9, 0xCC, 0xCC}},
                      LeaveCase{"KeysAfterAStrayStar", {0xCB, 0xCB, 0xC9, 0xC9, 0xCC, 0xCC}},
                      LeaveCase{"KeysWithReleases",
                                {0xCB, 0xED, 0xC9, 0xED, 0xC9, 0xED, 0xCC, 0xED, 0xCC, 0xED}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhonesimTelephone, AKeySequenceBrokenOffDoesNotLeave) {
    PhoneDriver d;
    d.Exchange(kEnterTestMode);
    // 0xC1 breaks the sequence, and what follows cannot complete it without a new 0xCB.
    d.Exchange({0xCB, 0xC9, 0xC1, 0xC9, 0xCC, 0xCC});
    EXPECT_TRUE(d.phone.InTestMode());
}

TEST(PhonesimTelephone, PowerDownForgetsTestModeAndSpeed) {
    PhoneDriver d;
    d.Exchange(kEnterTestMode);
    d.Exchange({0xE0, 0x22, 0xC4});
    d.phone.PowerDown();
    EXPECT_FALSE(d.phone.IsOn());
    EXPECT_EQ(d.Exchange({0xDF, 0xDF, 0xDF}), Bytes{}) << "off: nothing heard";
    // Powered up at the driver's present time, as its clock has moved on; the display is timed
    // from here.
    d.phone.PowerUp(d.now);
    d.Run(500 * kMs);
    EXPECT_EQ(d.Take(), kServiceDisplay);
    EXPECT_EQ(d.phone.Baud(), 600u);
}

}  // namespace
}  // namespace etacs::sim::testing
