// The program from start to exit, as a technician meets it.

#include "E2eFixture.h"
#include "app/ServiceApp.h"

namespace etacs::e2e {
namespace {

TEST_F(E2eTest, WithAPortSwitchTheEditorsFirstPageComesFirst) {
    Start({"/c1"});
    Look prompt_seen;
    script->When("CUSTOMER DATA", [&] {
        prompt_seen = WithScreen(Shown("ENTER FILE NAME") || Shown("SELECT COM PORT"));
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(prompt_seen);
}

TEST_F(E2eTest, WithoutAPortSwitchThePortBoxAsksFirst) {
    Start();
    script->When("SELECT COM PORT", [&] { Keys("1"); });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
}

TEST_F(E2eTest, APortThatDoesNotOpenIsReported) {
    env["ETACS_COM1"] = "none";
    Start();
    script->When("SELECT COM PORT", [&] { Keys("1"); });
    script->When("Unable to open Comport.", [&] { Keys(" "); });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
}

TEST_F(E2eTest, APortThatDoesNotOpenSaysWhichDeviceAndWhy) {
    env["ETACS_COM2"] = "/nonexistent/ttyUSB7";
    Start({"/c2"});
    std::string box;
    script->When("Unable to open Comport.", [&] {
        box = script->ScreenText();
        Keys(" ");
    });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_NE(box.find("COM2 /nonexistent/ttyUSB7:"), std::string::npos) << box;
    EXPECT_NE(box.find("no such device"), std::string::npos) << box;
}

TEST_F(E2eTest, EscInThePortBoxOpensNothing) {
    Start();
    bool port = true, line = true;
    script->When("SELECT COM PORT", [&] { Key(kEsc); });
    script->When("CUSTOMER DATA", [&] {
        port = program->App()->Port() != nullptr;
        line = com1 != nullptr && com1->IsOpen();
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(port) << "the program holds a port";
    EXPECT_FALSE(line) << "COM1's line was opened";
}

TEST_F(E2eTest, EscInTheEditorOpensTheEditorsMenu) {
    Start({"/c1"});
    script->When("CUSTOMER DATA", [&] { Key(kEsc); });
    // The Edit menu's box lists the pages.
    script->When("Radio parameters", [&] {
        Key(kEsc);
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
}

// F5 to F10 change the page at once, without the menu bar between; F10's
// page is there without test mode too. Esc on another page than the first
// still opens the menu bar, and the Edit title's shortcut its box.
TEST_F(E2eTest, PageShortcutsInTheEditorOpenTheirPageAtOnce) {
    Start({"/c1"});
    const char* const pages[] = {"COUNTRY DATA 1", "COUNTRY DATA 2",   "COUNTRY DATA 3",
                                 "COUNTRY DATA 4", "RADIO PARAMETERS", "CUSTOMER DATA"};
    // The Edit menu's box shows its items in mixed case.
    std::vector<std::string> box_seen;
    const char* shown = "CUSTOMER DATA";
    for (int k = 0; k < 6; ++k) {
        const char* page = pages[k];
        // F6..F10, then F5 back to the first page.
        const auto key = static_cast<std::uint8_t>(scan::F5 + (k + 1) % 6);
        script->When(shown, [this, key] { Key(0, key); });
        script->When(page, [this, page, &box_seen] {
            if (script->ScreenText().find("Country data 4") != std::string::npos)
                box_seen.emplace_back(page);
        });
        shown = page;
    }
    script->After(0, [this] { Key(0, scan::F8); });
    script->When("COUNTRY DATA 3", [this] { Key(kEsc); });
    // In the menu bar F5 chooses the first page again.
    script->When("Country data 4", [this] { Key(0, scan::F5); });
    script->When("CUSTOMER DATA", [this] { AltKey('E'); });
    script->When("Country data 4", [this] {
        Key(kEsc);
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(box_seen.empty()) << "the Edit menu's box stood over " << box_seen.front();
}

TEST_F(E2eTest, AnItemShortcutInTheEditorDispatchesAtOnce) {
    Start({"/c1"});
    script->When("CUSTOMER DATA", [&] { Key(0, scan::F1); });  // the about box
    script->When("ABOUT", [&] { Keys(" "); });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
}

TEST_F(E2eTest, TheInfoMenuShowsTheAboutBox) {
    Start({"/c1"});
    // The title's shortcut opens its menu; Enter chooses the about box.
    script->When("CUSTOMER DATA", [&] { AltKey('I'); });
    script->When("About this program", [&] { Key(kEnter); });
    script->When("S E R V I C E", [&] { Keys(" "); });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
}  // namespace etacs::e2e
