/*
 * Checks key and mouse polling, the mouse pointer and the text cursor on a headless PC that runs
 * in virtual time. The fixture builds clock, presenter and PC, and StartInput then sets up the
 * input object that the tests reach through SystemInput. Tests feed events in through the PC's
 * keys and pointer and read the outcome from SystemInput or from the PC itself. SystemInput is not
 * a member of the fixture, so the exit steps have to end it before the PC goes away. Two derived
 * fixtures repeat the start-up without a usable mouse.
 */
#include "ui/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Pc.h"

namespace etacs::ui {
namespace {

// A PC with a mouse in virtual time and the input start-up run on it.
class InputTest : public ::testing::Test {
protected:
    explicit InputTest(std::vector<std::string> args = {}, bool mouse = true)
        : presenter(true, mouse), pc(presenter, clock, platform::CommandLine(std::move(args))) {
        // Runs in the constructor, so what a test changes on pc afterwards comes after the input
        // start-up.
        StartInput(pc);
    }
    // The exit steps run while pc still exists, because members are destroyed only after this
    // body. A test may have run them itself already.
    ~InputTest() override { pc.Exits().Run(); }

    // Gathers one poll's result and both outputs, so that a single EXPECT_EQ compares all three.
    struct Poll {
        bool got;
        std::uint8_t ch, scan;
        friend bool operator==(const Poll&, const Poll&) = default;
    };
    Poll PollOnce(const HotZoneList& zones) {
        Poll p{};
        p.got = SystemInput->PollInput(p.ch, p.scan, zones);
        return p;
    }
    // Left button held at a 1-based cell.
    void Hold(std::uint16_t column, std::uint16_t row, std::uint8_t buttons = 1) {
        pc.Pointer().Report(column, row, buttons);
    }

    // Members are built in this order, and pc is given the other two, so it must stay last. It is
    // then also the first to be destroyed.
    platform::VirtualClock clock{0};
    platform::HeadlessPresenter presenter;
    platform::Pc pc;
};

struct PollCase {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> keys;  // (char, scan) pushed
    // With nullopt the test reports no mouse event at all, which differs from a report with
    // buttons 0 as in "ButtonUp".
    std::optional<std::array<std::uint16_t, 3>> mouse;        // column, row, buttons
    bool with_zones;
    bool got;
    std::uint8_t ch, scan;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PollCase& c, std::ostream* os) {
    *os << c.name;
}

// Zones: 'A' over columns 10-19 of row 5, then 'B' over 15-24 of rows 5-6.
const PollCase kPollCases[] = {
    {"NothingAtAll", {}, std::nullopt, true, false, kNothing, kNothing},
    {"AKey", {{'a', 0}}, std::nullopt, true, true, 'a', 0},
    {"AnExtendedKey", {{0, 71}}, std::nullopt, true, true, 0, 71},
    {"KeyWinsOverAHeldButton", {{'x', 0}}, {{12, 5, 1}}, true, true, 'x', 0},
    {"ButtonOverAZone", {}, {{12, 5, 1}}, true, true, 'A', 0},
    {"ButtonOutsideEveryZone", {}, {{30, 5, 1}}, true, false, kNothing, kNothing},
    {"NewestOfOverlappingZones", {}, {{16, 5, 1}}, true, true, 'B', 0x3B},
    {"RightButton", {}, {{12, 5, 2}}, true, true, 'A', 0},
    {"NoZonesNoMouse", {}, {{12, 5, 1}}, false, false, kNothing, kNothing},
    {"ButtonUp", {}, {{12, 5, 0}}, true, false, kNothing, kNothing},
};

class PollInputTable : public InputTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollInputTable, Reports) {
    const PollCase& c = GetParam();
    HotZoneList zones;
    if (c.with_zones) {
        zones.Add(HotZone::Init(10, 5, 19, 5, 'A', 0));
        // Added second and overlapping 'A' in columns 15 to 19 of row 5. A button at column 16
        // must therefore give 'B' with 0x3B, while column 12 lies in 'A' alone.
        zones.Add(HotZone::Init(15, 5, 24, 6, 'B', 0x3B));
    }
    // Keys and button are both in place before the single poll, so "KeyWinsOverAHeldButton" tests
    // which one PollInput prefers.
    for (auto [ch, scan] : c.keys) pc.Keys().Push(ch, scan);
    if (c.mouse) Hold((*c.mouse)[0], (*c.mouse)[1], static_cast<std::uint8_t>((*c.mouse)[2]));
    EXPECT_EQ(PollOnce(zones), (Poll{c.got, c.ch, c.scan}));
}

// The table's names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PollInputTable, ::testing::ValuesIn(kPollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, AHeldButtonIsReportedOnEveryPollUntilItsRelease) {
    HotZoneList zones;
    zones.Add(HotZone::Init(1, 1, 80, 1, 'Z', 0));
    Hold(40, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PollOnce(zones), (Poll{true, 'Z', 0})) << i;
    Hold(40, 1, 0);
    EXPECT_EQ(PollOnce(zones), (Poll{false, kNothing, kNothing}));
}

// Shows are not counted: two of them are undone by a single hide, and one more show brings the
// pointer back.
TEST_F(InputTest, PointerShowAndHideAreOneLevelDeep) {
    ASSERT_TRUE(SystemInput->Mouse().Present);
    SystemInput->ShowMousePointer();
    SystemInput->ShowMousePointer();
    EXPECT_TRUE(pc.Pointer().PointerVisible());
    SystemInput->HideMousePointer();
    EXPECT_FALSE(pc.Pointer().PointerVisible());
    EXPECT_FALSE(SystemInput->Mouse().PointerShown);
    SystemInput->ShowMousePointer();
    EXPECT_TRUE(pc.Pointer().PointerVisible());
}

TEST_F(InputTest, PositionsAreDriverUnitsOfEightPerCell) {
    Hold(3, 7);
    // Cells count from 1 and driver units from 0, so column 3 gives (3 - 1) * 8 = 16 and row 7
    // gives (7 - 1) * 8 = 48.
    EXPECT_EQ(SystemInput->MouseX(), 16);
    EXPECT_EQ(SystemInput->MouseY(), 48);
    EXPECT_TRUE(SystemInput->MouseButtonDown());
}

TEST_F(InputTest, TextCursorShapes) {
    SystemInput->HideTextCursor();
    // Bit 0x20 of the start line is the one that turns a text-mode cursor off; the other bits are
    // left open here.
    EXPECT_EQ(pc.Screen().GetCursorShape().start & 0x20, 0x20);
    SystemInput->ShowTextCursor();
    EXPECT_EQ(pc.Screen().GetCursorShape(), (platform::CursorShape{6, 7}));
}

TEST_F(InputTest, ExitStepHidesThePointerAndEndsTheInstance) {
    // The pointer has to be visible first, or its being hidden at the end would prove nothing.
    SystemInput->ShowMousePointer();
    pc.Exits().Run();
    EXPECT_EQ(SystemInput, nullptr);
    EXPECT_FALSE(pc.Pointer().PointerVisible());
}

class NoMouseSwitchTest : public InputTest {
protected:
    // The presenter keeps its mouse here, so the switch alone makes it absent.
    NoMouseSwitchTest() : InputTest({"/nm"}) {}
};

TEST_F(NoMouseSwitchTest, KeysWorkAndTheMouseIsGone) {
    EXPECT_FALSE(SystemInput->Mouse().Present);
    SystemInput->ShowMousePointer();
    EXPECT_FALSE(pc.Pointer().PointerVisible());
    HotZoneList zones;
    // The zone covers the whole 80 by 25 screen, so a missed button cannot be blamed on its
    // position.
    zones.Add(HotZone::Init(1, 1, 80, 25, 'A', 0));
    Hold(5, 5);
    EXPECT_EQ(PollOnce(zones), (Poll{false, kNothing, kNothing}));
    pc.Keys().Push('k');
    EXPECT_EQ(PollOnce(zones), (Poll{true, 'k', 0}));
}

class WithoutMouseTest : public InputTest {
protected:
    // The reverse of the switch case: no parameters, but a presenter that has no mouse.
    WithoutMouseTest() : InputTest({}, false) {}
};

TEST_F(WithoutMouseTest, EveryMouseOperationDoesNothing) {
    EXPECT_FALSE(SystemInput->Mouse().Present);
    SystemInput->ShowMousePointer();
    EXPECT_FALSE(SystemInput->Mouse().PointerShown);
    EXPECT_FALSE(SystemInput->MouseButtonDown());
}

TEST_F(InputTest, MonochromeStartGetsTheMonochromeCursor) {
    // The mode is set after StartInput has run, so the shape must follow the start mode as it is
    // when ShowTextCursor is called.
    pc.Screen().SetStartMode(platform::VideoMode::Monochrome);
    SystemInput->ShowTextCursor();
    EXPECT_EQ(pc.Screen().GetCursorShape(), (platform::CursorShape{11, 12}));
}

}  // namespace
}  // namespace etacs::ui
