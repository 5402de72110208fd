/*
 * Checks how the bytes a telephone sends to its handset turn into two text lines, three groups of
 * lamps and the flags that say what changed. Bytes are queued on a scripted line, the clock runs
 * until they have arrived, and PollHandset then interprets them one by one, keeping a prefix in
 * PendingPrefix until its parameter comes. The expected state comes from a table of byte sequences
 * or from a snapshot taken beforehand. The character table behind both lines is checked on its own
 * at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "link/HandsetDisplay.h"
#include "link/TelephoneCharset.h"

namespace etacs::link::testing {
namespace {

std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

// Everything the interpreter can change, for "nothing changed" checks.
struct Image {
    // The flags go in as text line, number line, plain lamps, colour lamps, status lamps. A test
    // that expects a single change sets it by index, so flags[4] has to stay StatusLampsChanged.
    explicit Image(const HandsetDisplay& d)
        : flags{d.TextLineChanged, d.NumberLineChanged, d.PlainLampsChanged, d.ColourLampsChanged,
                d.StatusLampsChanged},
          suppress(d.SuppressShift),
          prefix(d.PendingPrefix),
          plain(d.PlainLamps),
          colour(d.ColourLamps),
          status(d.StatusLamps),
          blinks{d.NumberLineBlink, d.TextLineBlink},
          number(d.NumberLine),
          text(d.TextLine) {}
    std::vector<bool> flags;
    bool suppress;
    std::uint8_t prefix;
    std::array<std::uint16_t, 12> plain;
    std::array<std::uint16_t, 4> colour;
    std::array<std::uint16_t, 4> status;
    std::vector<std::uint16_t> blinks;
    std::string number, text;
    friend bool operator==(const Image&, const Image&) = default;
};

class HandsetDisplayTest : public LinkFixture {
protected:
    HandsetDisplayTest() { Connect(line); }

    // As the painter leaves it: everything drawn.
    void ClearFlags() {
        HandsetDisplay& d = Phone();
        d.TextLineChanged = d.NumberLineChanged = d.PlainLampsChanged = d.ColourLampsChanged =
            d.StatusLampsChanged = false;
    }
    // Delivers the bytes and interprets every one of them.
    int Feed(const std::vector<std::uint8_t>& bytes) {
        // At 600 baud a character of 10 or 11 bits takes 17 to 18 ms, so 20 ms a byte and 50 ms
        // more let the last one arrive before the polling starts: five bytes get 150 ms.
        line.Queue(bytes);
        Run(static_cast<std::uint32_t>(20 * bytes.size() + 50));
        // PollHandset takes one byte a call, so prefixes and parameters count as well, and the
        // total equals the bytes queued unless one was left or lost.
        int taken = 0;
        while (Phone().PollHandset()) ++taken;
        return taken;
    }
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and has to differ from the others. The check sees the display after the last byte.
struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::function<void(const HandsetDisplay&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"DigitsScrollInAtTheRight",
     {0x01, 0x02, 0x03},
     [](const HandsetDisplay& d) {
         EXPECT_EQ(d.NumberLine, Blanks(29) + "123");
         EXPECT_TRUE(d.NumberLineChanged);
         EXPECT_FALSE(d.TextLineChanged);
     }},
    {"EraseIsDeleteThenInsertBlank",
     {0x01, 0x02, 0x03, 0x38, 0x39},
     [](const HandsetDisplay& d) { EXPECT_EQ(d.NumberLine, Blanks(30) + "12"); }},
    {"PlainLampSwallowsTheNextInsertBlank",
     {0x01, 0x02, 0x03, 0x70, 0x01, 0x38, 0x39},
     [](const HandsetDisplay& d) {
         // 31 characters, not 32: the lamp set SuppressShift, 0x38 dropped the 3, and 0x39 only
         // cleared the flag instead of adding a blank at the left. The next case sends 0x39 again
         // and is back at 32.
         EXPECT_EQ(d.NumberLine, Blanks(29) + "12");
         EXPECT_FALSE(d.SuppressShift);
     }},
    {"SecondInsertBlankAfterALampShifts",
     {0x01, 0x02, 0x03, 0x70, 0x01, 0x38, 0x39, 0x39},
     [](const HandsetDisplay& d) { EXPECT_EQ(d.NumberLine, Blanks(30) + "12"); }},
    {"DeleteOnAnEmptyLineDoesNothing", std::vector<std::uint8_t>(33, 0x38),
     [](const HandsetDisplay& d) { EXPECT_EQ(d.NumberLine, ""); }},
    {"TextScrollsBothCodeRanges",
     {0x11, 0x52, 0x2F},
     [](const HandsetDisplay& d) {
         // 0x52 is code 82, the digit 2 of names; 0x2F is '?'.
         EXPECT_EQ(d.TextLine, Blanks(20) + "A2?");
         EXPECT_TRUE(d.TextLineChanged);
     }},
    {"PutTextCharRightmostPosition",
     {0x60, 0x11},
     [](const HandsetDisplay& d) { EXPECT_EQ(d.TextLine, Blanks(22) + "A"); }},
    {"PutTextCharLeftmostVisiblePosition",
     {0x69, 0x11},
     [](const HandsetDisplay& d) { EXPECT_EQ(d.TextLine, Blanks(13) + "A" + Blanks(9)); }},
    {"PlainLampLevels",
     {0x70, 0x00, 0x71, 0x01, 0x7B, 0x02},
     [](const HandsetDisplay& d) {
         // Levels 0, 1 and 2 become 6, 7 and 0x87. The lamp is the prefix less 0x70, so 0x7B is
         // lamp 11.
         EXPECT_EQ(d.PlainLamps[0], 6);
         EXPECT_EQ(d.PlainLamps[1], 7);
         EXPECT_EQ(d.PlainLamps[11], 0x87);
         EXPECT_TRUE(d.PlainLampsChanged);
         EXPECT_TRUE(d.SuppressShift);
     }},
    {"ColourLampLevels",
     {0x7C, 0x02, 0x7D, 0x01, 0x7E, 0x02, 0x7F, 0x00},
     [](const HandsetDisplay& d) {
         // Lit values differ from lamp to lamp, while off is 6 as for the plain lamps. Level 2
         // carries the 0x80 that the line blinks use too. Unlike a plain lamp, a colour lamp
         // leaves SuppressShift alone.
         EXPECT_EQ(d.ColourLamps, (std::array<std::uint16_t, 4>{0x84, 0x0E, 0x82, 6}));
         EXPECT_TRUE(d.ColourLampsChanged);
         EXPECT_FALSE(d.SuppressShift);
         EXPECT_FALSE(d.PlainLampsChanged);
     }},
    {"LineControls",
     {0x01, 0x11, 0x33, 0x34},
     [](const HandsetDisplay& d) {
         EXPECT_EQ(d.NumberLineBlink, 0x80);
         EXPECT_EQ(d.TextLineBlink, 0x80);
     }},
    {"ClearingALineStopsItsBlink",
     {0x01, 0x33, 0x30},
     [](const HandsetDisplay& d) {
         EXPECT_EQ(d.NumberLine, Blanks(32));
         EXPECT_EQ(d.NumberLineBlink, 0);
     }},
    {"AllPlainLampsOff",
     {0x70, 0x01, 0x75, 0x02, 0x32},
     [](const HandsetDisplay& d) {
         EXPECT_EQ(d.PlainLamps,
                   (std::array<std::uint16_t, 12>{6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}));
     }},
    {"StatusCodes",
     {0xA2, 0xA4, 0xAE},
     [](const HandsetDisplay& d) {
         // None of the three codes touches entry 1, which is still 0.
         EXPECT_EQ(d.StatusLamps, (std::array<std::uint16_t, 4>{7, 0, 7, 7}));
         EXPECT_TRUE(d.StatusLampsChanged);
     }},
    {"StatusCodesOff",
     {0xA2, 0xAE, 0xA3, 0xAF},
     [](const HandsetDisplay& d) {
         EXPECT_EQ(d.StatusLamps[0], 6);
         EXPECT_EQ(d.StatusLamps[3], 6);
     }},
    {"ResetCodeOutsideAPrefix",
     {0x01, 0x11, 0x70, 0x01, 0x7C, 0x01, 0xA2, 0x44},
     [](const HandsetDisplay& d) {
         // On its own 0x44 resets the lines, the lamps and the shift suppression that the 0x70
         // lamp had set.
         EXPECT_EQ(d.NumberLine, Blanks(32));
         EXPECT_EQ(d.TextLine, Blanks(23));
         EXPECT_EQ(d.PlainLamps[0], 6);
         EXPECT_EQ(d.ColourLamps[0], 6);
         EXPECT_EQ(d.StatusLamps[0], 6);
         EXPECT_FALSE(d.SuppressShift);
     }},
    {"ParameterBytesAreNeverCommands",
     {0x01, 0x70, 0xA8, 0x7C, 0x44},
     [](const HandsetDisplay& d) {
         // Taken as commands, 0xA8 and 0x44 would each have wiped the 1. As parameters they are
         // levels above 2: they use up their prefix and set no lamp.
         EXPECT_EQ(d.NumberLine, Blanks(31) + "1");
         EXPECT_EQ(d.PendingPrefix, 0);
         EXPECT_FALSE(d.PlainLampsChanged);
     }},
};

class HandsetByteTable : public HandsetDisplayTest, public ::testing::WithParamInterface<Case> {};

TEST_P(HandsetByteTable, Applies) {
    // Cases that expect a flag to be false mean something only if it starts out false.
    ClearFlags();
    EXPECT_EQ(Feed(GetParam().bytes), static_cast<int>(GetParam().bytes.size()));
    GetParam().check(Phone());
}

INSTANTIATE_TEST_SUITE_P(Bytes, HandsetByteTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sequences that must be consumed without changing anything at all.
TEST_F(HandsetDisplayTest, MeaninglessBytesAndParametersChangeNothing) {
    // No sequence ends on an open prefix, so PendingPrefix is 0 before and after. Some parameters
    // would act by themselves: 0x01 scrolls in a digit, 0xA8 resets.
    const std::vector<std::vector<std::uint8_t>> sequences = {
        {0x65, 0x30},  // text position with a code above 0x2F
        {0x75, 0x44},  // lamp level above 2: no reset either
        {0x7F, 0x03},  // colour lamp level above 2
        {0x9F, 0x01},
        {0x80, 0xA8},  // prefixes without a meaning take any byte
        {0x6A, 0x01},
        {0x6F, 0x11},                    // the same for 0x6A-0x6F
        {0x35, 0x36, 0x37, 0x3C, 0x3F},  // unused controls
        {0x40, 0x43, 0x45, 0x4F},        // 0x4x other than the reset
        {0xB0, 0xDF, 0xFF},
    };
    // With a character on both lines a stray clear or reset shows in the contents and not just in
    // the flags.
    Feed({0x01, 0x11});
    for (const auto& bytes : sequences) {
        ClearFlags();
        const Image before(Phone());
        EXPECT_EQ(Feed(bytes), static_cast<int>(bytes.size()));
        EXPECT_EQ(Image(Phone()), before) << "first byte 0x" << std::hex << int(bytes[0]);
    }
}

TEST_F(HandsetDisplayTest, OtherStatusCodesOnlySayTheyArrived) {
    ClearFlags();
    Image expected(Phone());
    EXPECT_EQ(Feed({0xA5}), 1);
    expected.flags[4] = true;
    EXPECT_EQ(Image(Phone()), expected);
}

TEST_F(HandsetDisplayTest, StatusResetKeepsTheSecondStatusLamp) {
    // 7 is neither the 0 the lamp had nor the 6 a reset writes, so it shows that the reset passes
    // this lamp by.
    Phone().StatusLamps[1] = 7;
    Feed({0x01, 0xA2, 0x70, 0x02});
    ClearFlags();
    Feed({0xA8});
    const HandsetDisplay& d = Phone();
    EXPECT_EQ(d.StatusLamps, (std::array<std::uint16_t, 4>{6, 7, 6, 6}));
    EXPECT_EQ(d.NumberLine, Blanks(32));
    EXPECT_EQ(d.PlainLamps[0], 6);
    EXPECT_TRUE(d.TextLineChanged && d.NumberLineChanged && d.PlainLampsChanged &&
                d.ColourLampsChanged && d.StatusLampsChanged);
}

TEST_F(HandsetDisplayTest, APrefixWaitsAcrossPollsForItsParameter) {
    // Feed polls until nothing waits, so the prefix has to outlast a poll that found no byte.
    Feed({0x60});
    EXPECT_EQ(Phone().PendingPrefix, 0x60);
    Feed({0x12});
    EXPECT_EQ(Phone().PendingPrefix, 0);
    // Prefix 0x60 means the last of the 23 places and each higher one a place further left, so
    // 0x69 is index 22 - 9 = 13. 0x12 is code 18, a 'B'.
    EXPECT_EQ(Phone().TextLine.back(), 'B');
}

TEST_F(HandsetDisplayTest, PauseCodesStopTheProgram) {
    const std::int64_t start = clock.NowUs();
    line.Queue({0x3A, 0x3B});
    Run(100);
    const std::int64_t before = clock.NowUs();
    while (Phone().PollHandset()) {
    }
    // The waits happen inside PollHandset. The upper limit counts from before the 100 ms run,
    // which leaves the two pauses at most 3.7 s.
    EXPECT_GE(clock.NowUs() - before, 3'500'000);
    EXPECT_LT(clock.NowUs() - start, 3'800'000);
}

TEST_F(HandsetDisplayTest, PollReturnsAtOnceWhenNothingWaitsOrNoPortIsOpen) {
    EXPECT_FALSE(Phone().PollHandset());
    Phone().ClosePort();
    line.Queue({0x01});
    Run(100);
    EXPECT_FALSE(Phone().PollHandset());
    EXPECT_EQ(Phone().NumberLine, Blanks(32));
}

TEST(TelephoneCharsetTest, MapsEveryCodeToItsCharacter) {
    // The position in the string is the code, so the digit 0 is code 10 and not code 0.
    const std::string digits = " 1234567890*#-_F";
    for (std::size_t c = 0; c < digits.size(); ++c)
        EXPECT_EQ(TelephoneCharset[c], static_cast<std::uint8_t>(digits[c])) << c;
    EXPECT_EQ(TelephoneCharset[16], ' ');
    EXPECT_EQ(TelephoneCharset[17], 'A');
    EXPECT_EQ(TelephoneCharset[37], 'U');
    EXPECT_EQ(TelephoneCharset[38], 0x9A);
    EXPECT_EQ(TelephoneCharset[39], 'V');
    EXPECT_EQ(TelephoneCharset[43], 'Z');
    EXPECT_EQ(TelephoneCharset[44], 0x8F);
    EXPECT_EQ(TelephoneCharset[45], 0x8E);
    EXPECT_EQ(TelephoneCharset[46], 0x99);
    EXPECT_EQ(TelephoneCharset[47], '?');
    for (std::size_t c = 48; c <= 80; ++c) EXPECT_EQ(TelephoneCharset[c], ' ') << c;
    // Codes 81 to 94 repeat 1 to 14, so that names can hold digits: 82 gives digits[2], a '2'.
    // Code 95 breaks the pattern and is not the 'F' of code 15.
    for (std::size_t c = 81; c <= 94; ++c)
        EXPECT_EQ(TelephoneCharset[c], static_cast<std::uint8_t>(digits[c - 80])) << c;
    EXPECT_EQ(TelephoneCharset[95], 0xB1);
}

}  // namespace
}  // namespace etacs::link::testing
