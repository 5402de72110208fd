// While the program waits for the user, whatever the wait, the telephone's
// display keeps being applied; and the test-only entries stay quiet
// without test mode.

#include "E2eFixture.h"
#include "app/ServiceApp.h"

namespace etacs::e2e {
namespace {

// Longer than the idle telephone's period between two display changes.
constexpr std::int64_t kQuietMs = 7000;

class WaitsTest : public E2eTest {
protected:
    app::ServiceApp& App() { return *program->App(); }
    void Forget() {
        App().ColourLampsChanged = false;
        App().StatusLampsChanged = false;
    }
    bool Applied() { return App().ColourLampsChanged || App().StatusLampsChanged; }
};

TEST_F(WaitsTest, TheDisplayIsAppliedInEveryWait) {
    Start({"/c1"});
    std::map<std::string, bool> applied;
    // Watches one wait: forget what was applied, and look again later.
    auto watch = [&](const std::string& text, const std::string& name,
                     std::function<void()> leave) {
        script->When(text, [this] { Forget(); });
        script->After(kQuietMs, [&, name, leave] {
            applied[name] = Applied();
            leave();
        });
    };
    watch("CUSTOMER DATA", "editor", [&] { Key(kEsc); });
    watch("Radio parameters", "menu", [&] { Key(0, scan::F1); });
    watch("S E R V I C E", "about box", [&] { Keys(" "); });
    script->When("CUSTOMER DATA", [&] { AltKey('P'); });
    script->When("Select COM port", [&] { Key(kEnter); });
    watch("SELECT COM PORT", "port box", [&] { Key(kEsc); });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    for (const char* wait : {"editor", "menu", "about box", "port box"})
        EXPECT_TRUE(applied[wait]) << "nothing applied while the " << wait << " waited";
}

TEST_F(WaitsTest, TestOnlyEntriesDoNothingWithoutTestMode) {
    Start({"/c1"});
    Look editor_again;
    script->When("CUSTOMER DATA", [&] { AltKey('W'); });  // program the radio parameters
    script->After(300, [&] {
        editor_again = WithScreen(Shown("CUSTOMER DATA") && !Shown("ATTENTION"));
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(editor_again);
}

}  // namespace
}  // namespace etacs::e2e
