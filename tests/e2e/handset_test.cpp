// The handset window as a technician uses it in test mode: a number typed
// and sent, the simulated telephone's display following in the window,
// and the window gone with Esc.

#include "E2eFixture.h"

namespace etacs::e2e {
namespace {

// Interior row of the handset window (frame (37,4)-(56,24)), columns 5-14:
// the display's ten characters.
std::string DisplayRow(const std::string& screen, int row) {
    const std::size_t at = static_cast<std::size_t>(4 + row - 1) * 81 + 37 + 5 - 1;
    return screen.substr(at, 10);
}

TEST_F(E2eTest, ANumberTypedAndSentShowsInTheHandsetWindow) {
    Start({"/c1", "/T"});
    std::string idle_text, text, number, after_end;
    script->When("CUSTOMER DATA", [&] { AltKey('H'); });
    script->When("HANDSET", [&] {});
    script->After(500, [&] { idle_text = DisplayRow(script->ScreenText(), 4); });
    // One key at a time: a key typed while the one before goes out is dropped.
    for (char c : std::string("0412345"))
        script->After(150, [this, c] { Keys(std::string(1, c)); });
    script->After(150, [&] { Keys("s"); });
    script->After(500, [&] {
        text = DisplayRow(script->ScreenText(), 4);
        number = DisplayRow(script->ScreenText(), 5);
        Keys("e");
    });
    script->After(500, [&] {
        after_end = DisplayRow(script->ScreenText(), 4);
        Key(kEsc);
    });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(idle_text, "IN SERVICE");
    EXPECT_EQ(text, "   CALLING");
    EXPECT_EQ(number, "   0412345");
    EXPECT_EQ(after_end, "IN SERVICE");
}

TEST_F(E2eTest, TheHandsetWindowNeedsTestMode) {
    Start({"/c1"});
    Look opened;
    script->When("CUSTOMER DATA", [&] { AltKey('H'); });
    script->After(300, [&] {
        opened = Shown("HANDSET");
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace etacs::e2e
