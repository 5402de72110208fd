/*
 * Checks the mouse driver's state, first on a bare Mouse and then inside a Pc with a headless
 * presenter. The bare tests cover the show and hide count, the position in driver units, the
 * buttons and the colours of the pointer cell. In the machine tests, terminal bytes go through the
 * presenter's sink to TerminalInput, which reports to the Mouse, and the presenter is then asked
 * what pointer it was given. The input sink must be set before bytes are fed.
 */
#include "platform/Mouse.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/Pc.h"
#include "platform/TerminalInput.h"

namespace etacs::platform {
namespace {

// Driver calls as letters: R reset, S show, H hide.
void CallDriver(Mouse& mouse, std::string_view calls) {
    for (const char c : calls) {
        if (c == 'R') mouse.Reset();
        if (c == 'S') mouse.ShowPointer();
        if (c == 'H') mouse.HidePointer();
    }
}

struct CounterCase {
    std::string_view calls;
    bool visible;
};

TEST(Mouse, ShowsSaturateAtZeroAndEveryHideNeedsAShow) {
    // The results fit a counter that starts at -1, shows the pointer at 0 and never rises above
    // it. "SSH" goes 0, 0, -1 and ends hidden; "HS" goes -2, -1 and is hidden too; "HSS" gets back
    // to 0. A reset returns to -1, so "SR" hides.
    const CounterCase cases[] = {
        {"", false},   {"S", true},     {"SS", true},  {"SSH", false}, {"HS", false},
        {"HSS", true}, {"SHHSS", true}, {"SR", false}, {"RS", true},   {"SSSHS", true},
    };
    for (const CounterCase& c : cases) {
        Mouse mouse(true);
        CallDriver(mouse, c.calls);
        EXPECT_EQ(mouse.PointerVisible(), c.visible) << "calls " << c.calls;
    }
}

TEST(Mouse, ResetPutsThePointerInTheMiddleWithButtonsUp) {
    Mouse mouse(true);
    mouse.ShowPointer();
    // Moves the mouse and presses two buttons first, so the reset has something to undo.
    mouse.Report(3, 4, mouse_button::Left | mouse_button::Right);
    EXPECT_TRUE(mouse.Reset());
    // A cell is 8 units each way. Half of 640 is 320, the start of column 40; half of 200 is 100,
    // which lies in row 12, and that starts at 96.
    EXPECT_EQ(mouse.Status(), (MouseStatus{320, 96, 0}));
    EXPECT_FALSE(mouse.PointerVisible());
}

TEST(Mouse, WithoutADeviceNothingAnswers) {
    Mouse mouse(false);
    EXPECT_FALSE(mouse.Present());
    EXPECT_FALSE(mouse.Reset());
    CallDriver(mouse, "SSS");
    mouse.Report(10, 5, mouse_button::Left);
    EXPECT_FALSE(mouse.PointerVisible());
    EXPECT_EQ(mouse.Status(), MouseStatus{});
}

TEST(Mouse, ReportsAreClampedToTheScreenInDriverUnits) {
    struct Case {
        std::uint16_t column, row;
        MouseStatus status;
        int pointer_column, pointer_row;
    };
    // Reports count cells from 1 and the driver counts units from 0: column 10 gives (10 - 1) * 8
    // = 72. Anything outside 80 by 25 is pulled to the nearest edge, so 81 becomes cell 79 at 632
    // and 0 becomes cell 0.
    const Case cases[] = {
        {1, 1, {0, 0, 1}, 0, 0},         {10, 5, {72, 32, 1}, 9, 4},
        {80, 25, {632, 192, 1}, 79, 24}, {0, 0, {0, 0, 1}, 0, 0},
        {81, 26, {632, 192, 1}, 79, 24}, {65535, 65535, {632, 192, 1}, 79, 24},
    };
    for (const Case& c : cases) {
        Mouse mouse(true);
        mouse.Report(c.column, c.row, mouse_button::Left);
        EXPECT_EQ(mouse.Status(), c.status) << c.column << "," << c.row;
        EXPECT_EQ(mouse.PointerColumn(), c.pointer_column);
        EXPECT_EQ(mouse.PointerRow(), c.pointer_row);
    }
}

TEST(Mouse, ReleaseAllKeepsThePosition) {
    Mouse mouse(true);
    mouse.Report(7, 8, mouse_button::Left | mouse_button::Middle);
    mouse.ReleaseAll();
    EXPECT_EQ(mouse.Status(), (MouseStatus{48, 56, 0}));
}

TEST(Mouse, PointerAttributeSwapsColoursAndIsAlwaysSeen) {
    struct Case {
        std::uint8_t attr, shown;
    };
    // Foreground and background colours change places while the top bit of each half stays: 0x1F
    // becomes 0x79. Equal colours would look the same after a swap, so they are inverted instead:
    // 0x11 becomes 0x66.
    for (const Case& c : {Case{0x07, 0x70}, Case{0x70, 0x07}, Case{0x1F, 0x79}, Case{0x8E, 0xE8},
                          Case{0x11, 0x66}, Case{0x00, 0x77}})
        EXPECT_EQ(PointerAttribute(c.attr), c.shown) << std::hex << int{c.attr};
    for (int a = 0; a < 256; ++a) {
        const auto attr = static_cast<std::uint8_t>(a);
        const std::uint8_t shown = PointerAttribute(attr);
        // 0x77 picks the two colours and 0x88 the blink and brightness bits, so the loop proves
        // both rules for every attribute.
        EXPECT_NE(shown & 0x77, attr & 0x77) << "pointer invisible on " << std::hex << a;
        EXPECT_EQ(shown & 0x88, attr & 0x88) << "brightness or blink lost on " << std::hex << a;
    }
}

// ---- the driver in the Pc -------------------------------------------------

struct Machine {
    explicit Machine(bool has_mouse) : presenter(true, has_mouse) {}
    VirtualClock clock{1'000'000};
    HeadlessPresenter presenter;
    // Declared last because it is built from the presenter and the clock, which must exist before
    // it and outlive it.
    Pc pc{presenter, clock, CommandLine{}};
};

TEST(Mouse, ThePcInstallsTheDriverOnlyWithAPointingDevice) {
    for (const bool has_mouse : {true, false}) {
        Machine m(has_mouse);
        // A program finds the driver by looking for a vector at interrupt 0x33, so without a mouse
        // it must stay zero.
        EXPECT_EQ(m.pc.Bus().GetVector(0x33) != 0, has_mouse);
        EXPECT_EQ(m.pc.Pointer().Present(), has_mouse);
        EXPECT_EQ(m.pc.Pointer().Reset(), has_mouse);
    }
}

TEST(Mouse, TerminalReportsReachTheProgramAndThePresenterDrawsThePointer) {
    Machine m(true);
    TerminalInput input(m.pc.Keys(), m.pc.Pointer());
    m.pc.SetInputSink(&input);
    ASSERT_TRUE(m.pc.Pointer().Reset());
    m.pc.Pointer().ShowPointer();
    // A terminal mouse report: button 0, column 10, row 5, with a final M for a press; a small m
    // would be a release.
    const std::string_view press = "\x1b[<0;10;5M";
    m.presenter.Sink()->Feed({reinterpret_cast<const std::uint8_t*>(press.data()), press.size()},
                             m.clock.NowUs());
    EXPECT_EQ(m.pc.ReadMouse(), (MouseStatus{72, 32, mouse_button::Left}));
    EXPECT_EQ(m.presenter.Pointer(), (PointerCell{true, 9, 4}));
    m.pc.Pointer().HidePointer();
    m.pc.Entry();
    EXPECT_FALSE(m.presenter.Pointer().visible);
}

// A shown pointer is drawn only while the mouse is in use: not before the
// first report, not once keys are typed, and again at the next report,
// where the mouse is then.
TEST(Mouse, ThePointerIsDrawnOnlyWhileTheMouseIsUsed) {
    Machine m(true);
    TerminalInput input(m.pc.Keys(), m.pc.Pointer());
    m.pc.SetInputSink(&input);
    ASSERT_TRUE(m.pc.Pointer().Reset());
    m.pc.Pointer().ShowPointer();
    // Each feed ends with an Entry, so the presenter is looked at only after the Pc has had its
    // turn.
    const auto feed = [&](std::string_view bytes) {
        m.presenter.Sink()->Feed(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, m.clock.NowUs());
        m.pc.Entry();
    };
    m.pc.Entry();
    EXPECT_FALSE(m.presenter.Pointer().visible) << "drawn before the mouse was used";
    feed("\x1b[<0;10;5M\x1b[<0;10;5m");
    EXPECT_EQ(m.presenter.Pointer(), (PointerCell{true, 9, 4}));
    feed("x");
    EXPECT_FALSE(m.presenter.Pointer().visible) << "still drawn after a key";
    // Held and dragged: the pointer follows the motion reports.
    feed("\x1b[<0;20;7M");
    EXPECT_EQ(m.presenter.Pointer(), (PointerCell{true, 19, 6}));
    // 32 marks motion and is added to the button number, so this is button 0 held while moving to
    // column 22, row 8, which is cell 21, 7.
    feed("\x1b[<32;22;8M");
    EXPECT_EQ(m.presenter.Pointer(), (PointerCell{true, 21, 7}));
    // A key lost to a full buffer was typed all the same.
    for (std::size_t i = 0; i <= Keyboard::kCapacity; ++i) m.pc.Keys().Push('k');
    // The loop ran one time more than the buffer has room for, so at least the last key was
    // refused.
    m.pc.Entry();
    EXPECT_FALSE(m.presenter.Pointer().visible);
}

}  // namespace
}  // namespace etacs::platform
