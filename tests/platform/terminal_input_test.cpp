/*
 * Checks that bytes sent by a terminal turn into the right BIOS-style keys and mouse states. Bytes
 * go into a TerminalInput, which passes its results to a Keyboard and a Mouse that the tests then
 * read. The tables of key and mouse cases run twice, once with each string in one piece and once
 * byte by byte, because a read may split a sequence anywhere. Time is a number the tests pass to
 * Feed and Tick, so the rules about a pending Esc are tested to the microsecond without sleeping.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/TerminalInput.h"

namespace etacs::platform {
namespace {

constexpr std::int64_t kDelay = TerminalInput::kEscDelayUs;

// Empties the keyboard, so a second call returns only keys made since the first. An extended key
// adds two entries: Up comes out as 0, 72.
std::vector<int> Keys(Keyboard& k) {
    std::vector<int> out;
    while (k.KeyPressed()) out.push_back(k.ReadKey());
    return out;
}

// The length comes from the view, so a zero byte inside the string is fed like any other.
void Feed(TerminalInput& in, std::string_view bytes, std::int64_t at) {
    in.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, at);
}

// Every byte in a Feed call of its own: how a slow read splits a sequence.
void FeedBytewise(TerminalInput& in, std::string_view bytes, std::int64_t at) {
    // Each byte gets the same time, so no Esc delay can run out between two of them.
    for (std::size_t i = 0; i < bytes.size(); ++i) Feed(in, bytes.substr(i, 1), at);
}

// The order of the members matters: input is built from keys and mouse, so both must be declared
// before it.
struct Rig {
    Keyboard keys;
    Mouse mouse{true};
    TerminalInput input{keys, mouse};
};

// ---- keys ---------------------------------------------------------------

struct KeyCase {
    // Becomes part of the test's name, so it must be unique in its table and made of characters
    // gtest accepts there, such as letters and digits.
    const char* name;
    std::string_view bytes;
    std::vector<int> keys;  // as ReadKey gives them: an extended key is 0, scan
    bool insert = false;    // the insert flag afterwards
};

using namespace std::string_view_literals;

// Two spellings here are needed. The zero byte of CtrlSpaceHasNoCharacter needs the sv suffix,
// since a plain literal would end at it and feed nothing. An "a" or "1" right after \x1b must
// stand in a literal of its own, or the compiler reads it as another hex digit of the escape. In
// sequences with a modifier, the number is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl:
// "\x1b[15;5~" is Ctrl+F5 and gives 0, 98.
const KeyCase kKeyCases[] = {
    {"Printable", "aZ~ ", {'a', 'Z', '~', ' '}},
    {"EnterIsCrOrLf", "\r\n", {13, 13}},
    {"BackspaceIsDelOrCtrlH", "\x7f\x08", {8, 8}},
    {"TabAndCtrlLetters", "\t\x01\x03\x1a", {9, 1, 3, 26}},
    {"CtrlSpaceHasNoCharacter", "\0x"sv, {'x'}},
    {"Utf8ToCp437", "\xC3\xA4\xC3\x9C\xE2\x96\x93", {0x84, 0x9A, 0xB2}},
    {"OSlashAsCodePage865", "\xC3\xB8\xC3\x98", {0x9B, 0x9D}},
    {"CodePointCp437LacksIsDropped", "\xE2\x82\xACx", {'x'}},
    {"GlyphOfAControlCodeIsNotACtrlKey", "\xE2\x98\xBA\xE2\x8C\x82x", {'x'}},
    {"OverlongAndSurrogateUtf8Dropped", "\xC0\x9B\xE0\x80\x9B\xED\xA0\x80\xF8x", {'x'}},
    {"Utf8CutShortKeepsTheNextByte", "\xC3x\xE2\x96\x1b[A", {'x', 0, 72}},
    {"ShiftTab", "\x1b[Z", {0, 15}},
    {"ArrowsNormalAndApplication",
     "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOD",
     {0, 72, 0, 80, 0, 77, 0, 75, 0, 72, 0, 75}},
    {"HomeEndEveryForm",
     "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
     {0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79}},
    {"EditingKeys", "\x1b[3~\x1b[5~\x1b[6~", {0, 83, 0, 73, 0, 81}},
    {"InsFlipsTheInsertFlag", "\x1b[2~", {0, 82}, true},
    {"TwoInsFlipItBack", "\x1b[2~\x1b[2~", {0, 82, 0, 82}, false},
    {"ShiftInsRxvtIsIns", "\x1b[2$", {0, 82}, true},
    {"CtrlInsIsNoInsert", "\x1b[2;5~", {0, 146}, false},
    {"F1ToF4Xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 59, 0, 60, 0, 61, 0, 62}},
    {"F1ToF4Rxvt", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {0, 59, 0, 60, 0, 61, 0, 62}},
    {"F1ToF5LinuxConsole",
     "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
    {"F5ToF10",
     "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {0, 63, 0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
    {"F11F12Enhanced", "\x1b[23~\x1b[24~", {0, 133, 0, 134}},
    {"ModifiedFunctionKeysAsTheBios",
     "\x1b[1;2P\x1b[15;5~\x1b[1;3Q\x1b[21;2~\x1bO5P",
     {0, 84, 0, 98, 0, 105, 0, 93, 0, 94}},
    {"CtrlNavigation",
     "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~\x1b[5^",
     {0, 115, 0, 116, 0, 119, 0, 117, 0, 132, 0, 118, 0, 132}},
    {"ShiftArrowIsTheArrow", "\x1b[1;2A", {0, 72}},
    {"AltLettersEitherCase",
     "\x1b"
     "a\x1bZ\x1bq\x1bM",
     {0, 30, 0, 44, 0, 16, 0, 50}},
    {"AltOtherKeysIgnored",
     "\x1b"
     "1\x1b\t\x1b\xC3\xA4x",
     {'x'}},
    {"TwoEscsAreTwoPresses", "\x1b\x1b[A", {27, 0, 72}},
    {"UnknownSequencesSwallowed",
     "\x1b[99~\x1b[?1;2c\x1b[200~\x1b[1;2;3;4;5A\x1b[1:2A\x1b[[Zx\x1b[Ey",
     {'x', 'y'}},
    {"MouseReportsTypeNothing", "\x1b[<0;10;5M\x1b[<0;10;5m\x1b[M !!\x1b[I\x1b[Ox", {'x'}},
    {"ControlByteEndsASequence", "\x1b[1\r\x1bO\t", {13, 9}},
    {"KeysAroundSequences", "a\x1b[Ab", {'a', 0, 72, 'b'}},
    {"KeypadApplicationMode", "\x1bOM\x1bOp\x1bOy\x1bOk", {13, '0', '9', '+'}},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
// Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyDecoding : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoding, WholeAndByteByByte) {
    const KeyCase& c = GetParam();
    for (const bool bytewise : {false, true}) {
        // A new rig for each pass, or an insert flag set in the first would be flipped back in the
        // second.
        Rig rig;
        (bytewise ? FeedBytewise : Feed)(rig.input, c.bytes, 0);
        EXPECT_EQ(Keys(rig.keys), c.keys) << (bytewise ? "byte by byte" : "in one piece");
        EXPECT_EQ(rig.keys.InsertMode(), c.insert);
        EXPECT_EQ(rig.input.NextDueUs(), kNever) << "nothing may be left pending";
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalInput, KeyDecoding, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalInput, OverlongSequenceIsReadToItsEndAndDropped) {
    // Both lengths make a sequence longer than kMaxSequence, as the digits appear twice. If the
    // decoder gave up halfway, the remaining digits would show up as typed keys before the x.
    for (const std::size_t digits : {TerminalInput::kMaxSequence, std::size_t{500}}) {
        Rig rig;
        Feed(rig.input, "\x1b[" + std::string(digits, '1') + ";" + std::string(digits, '2') + "~x",
             0);
        EXPECT_EQ(Keys(rig.keys), (std::vector<int>{'x'})) << digits;
    }
}

TEST(TerminalInput, AFullBufferLosesKeysButEveryInsFlipsTheFlag) {
    static_assert(Keyboard::kCapacity % 2 == 1, "an odd number of Ins presses fit");
    Rig rig;
    // One press more than fits. The total is even, so the flag ends up off; if the lost press did
    // not flip it, the odd number of stored ones would leave it on.
    for (std::size_t i = 0; i < Keyboard::kCapacity + 1; ++i) Feed(rig.input, "\x1b[2~", 0);
    EXPECT_EQ(Keys(rig.keys).size(), 2 * Keyboard::kCapacity);
    EXPECT_FALSE(rig.keys.InsertMode()) << "the BIOS flips the flag before it stores the key";
}

// ---- taking bytes only while a key has room ------------------------------

// What the presenter does with a paste: a byte only while the decoder wants
// one, the program taking a key per round. Every key of the paste arrives,
// the same as when each key is taken the moment it is made.
TEST(TerminalInput, APasteTakenOnlyWhileWantedLosesNoKey) {
    std::string paste;
    for (int i = 0; i < 8; ++i) paste += "line\r\xC3\xA4\x1b[A\x1bx\x1b[1;5C\t";
    Rig expected;
    std::vector<int> want;
    for (const char c : paste) {
        // The reference run empties the keyboard after each byte, so its buffer never fills.
        Feed(expected.input, std::string_view(&c, 1), 0);
        for (const int k : Keys(expected.keys)) want.push_back(k);
    }

    Rig rig;
    std::vector<int> got;
    std::size_t next = 0;
    // The limit on now ends the loop if the decoder stops wanting bytes for good, so the test
    // fails instead of hanging.
    for (std::int64_t now = 0; (next < paste.size() || rig.keys.KeyPressed()) && now < 100'000;
         ++now) {
        while (next < paste.size() && rig.input.WantsBytes())
            Feed(rig.input, std::string_view(&paste[next++], 1), now);
        EXPECT_LE(rig.keys.Room(), Keyboard::kCapacity);
        rig.input.Tick(now);
        if (rig.keys.KeyPressed()) {
            got.push_back(rig.keys.ReadKey());
            // A 0 announces an extended key, so its scan code is read in the same round. This
            // keeps it at one key per round.
            if (got.back() == 0) got.push_back(rig.keys.ReadKey());
        }
    }
    EXPECT_EQ(got, want);
}

// A lone Esc becomes a key when its delay passes, so it needs room for two:
// itself, and the key the next byte makes after it.
TEST(TerminalInput, APendingEscKeepsRoomForTheKeyAfterIt) {
    Rig rig;
    // Leaves exactly one free place, enough for an ordinary byte but not for a pending Esc.
    Feed(rig.input, std::string(Keyboard::kCapacity - 1, 'a'), 0);
    EXPECT_TRUE(rig.input.WantsBytes());
    Feed(rig.input, "\x1b", 0);
    EXPECT_FALSE(rig.input.WantsBytes());
    rig.input.Tick(kDelay);
    EXPECT_FALSE(rig.input.WantsBytes()) << "the Esc took the last place";
    (void)rig.keys.ReadKey();
    ASSERT_TRUE(rig.input.WantsBytes());
    Feed(rig.input, "q", 2 * kDelay);
    // One of the kCapacity - 1 letters was read above to make room, so kCapacity - 2 remain ahead
    // of the Esc and the q.
    std::vector<int> want(Keyboard::kCapacity - 2, 'a');
    want.push_back(27);
    want.push_back('q');
    EXPECT_EQ(Keys(rig.keys), want);
}

// ---- time ---------------------------------------------------------------

struct Step {
    std::string_view bytes;  // empty: only time passes (Tick)
    std::int64_t at_us;
};

struct TimedCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> keys;
};

// The delay has passed at exactly kDelay, not one microsecond later: an Esc at 1000 is still
// pending at 1000 + kDelay - 1 and is a key at 1000 + kDelay. EscAndLetterTooLateAreTwoKeys has no
// Tick between its bytes, so Feed itself must settle the overdue Esc before it looks at the
// letter. SequenceSplitInTimeDecodes uses fixed times with a gap of 20'000, so it holds only while
// kDelay is longer than that.
const TimedCase kTimedCases[] = {
    {"LoneEscWaitsForItsDelay", {{"\x1b", 1000}, {"", 1000 + kDelay - 1}}, {}},
    {"LoneEscAfterItsDelay", {{"\x1b", 1000}, {"", 1000 + kDelay}}, {27}},
    {"EscAndLetterInTimeIsAlt", {{"\x1b", 0}, {"a", kDelay - 1}}, {0, 30}},
    {"EscAndLetterTooLateAreTwoKeys", {{"\x1b", 0}, {"a", kDelay}}, {27, 'a'}},
    {"EscOAloneIsAltO", {{"\x1bO", 0}, {"", kDelay}}, {0, 24}},
    {"EscOAndFinalInTimeIsF1", {{"\x1bO", 0}, {"P", kDelay - 1}}, {0, 59}},
    {"SequenceSplitInTimeDecodes", {{"\x1b[1", 0}, {";5", 10'000}, {"C", 30'000}}, {0, 116}},
    {"StalledSequenceIsDropped", {{"\x1b[1;5", 0}, {"", kDelay}, {"x", kDelay + 1}}, {'x'}},
    {"Utf8SplitAcrossReadsHasNoDelay", {{"\xC3", 0}, {"\xA4", 10 * kDelay}}, {0x84}},
};

void PrintTo(const TimedCase& c, std::ostream* os) {
    *os << c.name;
}

class TimedDecoding : public testing::TestWithParam<TimedCase> {};

TEST_P(TimedDecoding, KeysDependOnTheTimesGiven) {
    Rig rig;
    for (const Step& step : GetParam().steps) {
        if (step.bytes.empty())
            rig.input.Tick(step.at_us);
        else
            Feed(rig.input, step.bytes, step.at_us);
    }
    // Keys are read once after the last step, so a row lists what all its steps made together.
    EXPECT_EQ(Keys(rig.keys), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(TerminalInput, TimedDecoding, testing::ValuesIn(kTimedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalInput, NextDueIsTheDelayAfterThePendingSequencesLastByte) {
    Rig rig;
    EXPECT_EQ(rig.input.NextDueUs(), kNever);
    Feed(rig.input, "\x1b", 1000);
    // Each further byte restarts the delay: the "[" at 5000 moves the due time from 1000 + kDelay
    // to 5000 + kDelay. The final "A" completes the sequence, and nothing is due any more.
    EXPECT_EQ(rig.input.NextDueUs(), 1000 + kDelay);
    Feed(rig.input, "[", 5000);
    EXPECT_EQ(rig.input.NextDueUs(), 5000 + kDelay);
    Feed(rig.input, "A", 6000);
    EXPECT_EQ(rig.input.NextDueUs(), kNever);
}

// ---- mouse --------------------------------------------------------------

struct MouseStep {
    std::string_view bytes;
    // Compared after all bytes of the step, which may hold several reports or none.
    MouseStatus after;
};

struct MouseCase {
    const char* name;
    std::vector<MouseStep> steps;
};

// Cell (c, r), 1-based, in driver units.
constexpr MouseStatus At(int c, int r, std::uint8_t buttons) {
    // A cell is 8 units wide and high, so At(10, 5, 1) is x 72, y 32. The casts are needed because
    // braces do not allow narrowing from int.
    return {static_cast<std::uint16_t>((c - 1) * 8), static_cast<std::uint16_t>((r - 1) * 8),
            buttons};
}

// In the expected status, left is 1, right 2 and middle 4, while the reports number them 0, 2 and
// 1; right and then middle gives 2 + 4 = 6. A report adds 32 for motion, and 35 is motion with no
// button. The older form sends each value as a character 32 higher: in "\x1b[M *%" the space is
// button 0, "*" (42) column 10 and "%" (37) row 5.
const MouseCase kMouseCases[] = {
    {"PressDragRelease",
     {{"\x1b[<0;10;5M", At(10, 5, 1)},
      {"x", At(10, 5, 1)},  // held while nothing is reported
      {"\x1b[<32;12;6M", At(12, 6, 1)},
      {"\x1b[<32;14;6M", At(14, 6, 1)},
      {"\x1b[<0;14;6m", At(14, 6, 0)}}},
    {"RightAndMiddle", {{"\x1b[<2;1;1M", At(1, 1, 2)}, {"\x1b[<1;1;1M", At(1, 1, 6)}}},
    {"TwoButtonsReleasedOneByOne",
     {{"\x1b[<0;3;3M", At(3, 3, 1)},
      {"\x1b[<2;3;3M", At(3, 3, 3)},
      {"\x1b[<0;3;3m", At(3, 3, 2)},
      {"\x1b[<2;4;3m", At(4, 3, 0)}}},
    {"MotionWithoutButtonLetsGo",
     {{"\x1b[<0;3;3M", At(3, 3, 1)}, {"\x1b[<35;20;10M", At(20, 10, 0)}}},
    {"FocusOutLetsGo", {{"\x1b[<0;3;3M", At(3, 3, 1)}, {"\x1b[O", At(3, 3, 0)}}},
    {"DragWhosePressWasLost", {{"\x1b[<32;7;8M", At(7, 8, 1)}}},
    {"ModifiersIgnored", {{"\x1b[<4;3;3M", At(3, 3, 1)}, {"\x1b[<24;3;3m", At(3, 3, 0)}}},
    {"WheelIgnored",
     {{"\x1b[<0;3;3M", At(3, 3, 1)}, {"\x1b[<64;30;10M\x1b[<65;30;10M", At(3, 3, 1)}}},
    {"ClampedToTheScreen",
     {{"\x1b[<0;200;99M", At(80, 25, 1)},
      {"\x1b[<0;0;0m", At(1, 1, 0)},
      {"\x1b[<0;99999999;5M", At(80, 5, 1)}}},
    {"MalformedReportsChangeNothing",
     {{"\x1b[<0;3;3M", At(3, 3, 1)},
      {"\x1b[<0;10M\x1b[<0;1;2;3M\x1b[<0;5;5x\x1b[<0;5:1;5m\x1b[<0;5;5\x1b[A", At(3, 3, 1)}}},
    {"X10PressAndRelease", {{"\x1b[M *%", At(10, 5, 1)}, {"\x1b[M#,&", At(12, 6, 0)}}},
};

void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << c.name;
}

class MouseDecoding : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseDecoding, StatusAfterEachReportWholeAndByteByByte) {
    for (const bool bytewise : {false, true}) {
        // One rig serves all steps of a pass, since a step starts from the position and buttons
        // the one before left behind.
        Rig rig;
        int step = 0;
        for (const MouseStep& s : GetParam().steps) {
            (bytewise ? FeedBytewise : Feed)(rig.input, s.bytes, 0);
            const MouseStatus got = rig.mouse.Status();
            EXPECT_EQ(got, s.after)
                << "step " << step << (bytewise ? " byte by byte" : "") << ": x " << got.x << " y "
                << got.y << " buttons " << int{got.buttons};
            ++step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalInput, MouseDecoding, testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalInput, AHeldButtonStaysDownAsTimePasses) {
    Rig rig;
    Feed(rig.input, "\x1b[<0;10;5M", 0);
    // kDelay is enough to drop a stalled key sequence, but a held button has no time limit and
    // waits for its release report.
    for (const std::int64_t t : {kDelay, 1000 * kDelay}) {
        rig.input.Tick(t);
        EXPECT_EQ(rig.mouse.Status().buttons, 1);
    }
    Feed(rig.input, "\x1b[<0;10;5m", 1000 * kDelay + 1);
    EXPECT_EQ(rig.mouse.Status().buttons, 0);
}

}  // namespace
}  // namespace etacs::platform
