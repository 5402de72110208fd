// The application object's waits and reports, driven directly in virtual
// time with the simulated telephone on COM1 and COM2.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "TimedScript.h"
#include "app/ServiceApp.h"
#include "menu/MenuBar.h"
#include "platform/Pc.h"
#include "platform/SerialCards.h"
#include "serial/UartDriver.h"
#include "sim/SimLine.h"
#include "ui/Display.h"
#include "ui/Input.h"

namespace etacs::app {
namespace {

constexpr std::int64_t kMs = 1000;

class ServiceAppTest : public ::testing::Test {
protected:
    ServiceAppTest() {
        display.StartUp(pc.Exits(), {.NoGrow = true});
        ui::StartInput(pc);
        menu::StartMenuColors(false);
        pc.AddSource(script);
        app = std::make_unique<ServiceApp>(driver, display, dialogs);
        EXPECT_EQ(app->LoadMenuFile(ETACS_SHIPPED_MENU), 0);
    }
    ~ServiceAppTest() override {
        app.reset();
        pc.RemoveSource(script);
        pc.Exits().Run();
    }
    void KeyAt(std::int64_t ms, std::uint8_t ch, std::uint8_t scan = 0) {
        script.At(ms * kMs, [this, ch, scan] { pc.Keys().Push(ch, scan); });
    }
    std::string Screen() {
        std::string s;
        for (int i = 0; i < 80 * 25; ++i)
            s.push_back(static_cast<char>(pc.Screen().GetCell(i % 80, i / 80).ch));
        return s;
    }

    platform::VirtualClock clock{0};
    platform::HeadlessPresenter presenter;
    platform::Pc pc{presenter, clock, platform::CommandLine{}};
    platform::SerialCards cards{pc, sim::MakeSimLine,
                                [](const char*) -> const char* { return "sim"; }};
    ui::Display display{pc.Screen()};
    serial::UartDriver driver{pc};
    ui::DialogWindows dialogs{display};
    support::Script script;
    std::unique_ptr<ServiceApp> app;
};

TEST_F(ServiceAppTest, TheErrorBoxBeepsWaitsAndKeepsTheDisplayApplied) {
    ASSERT_TRUE(app->OpenPort(1, 600));
    pc.Delay(500);
    app->ColourLampsChanged = app->StatusLampsChanged = false;
    bool shown = false;
    script.At(6000 * kMs, [&] { shown = Screen().find("Receive error.") != std::string::npos; });
    KeyAt(7000, 0, 83);  // any key, an extended one too
    const int bells = presenter.Bells();
    app->ShowError(4);
    EXPECT_TRUE(shown);
    EXPECT_EQ(presenter.Bells(), bells + 1);
    EXPECT_GE(clock.NowUs(), 7000 * kMs);
    EXPECT_TRUE(app->ColourLampsChanged || app->StatusLampsChanged);
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

TEST_F(ServiceAppTest, AnErrorWithoutAMessageStillWaitsForTheUser) {
    script.At(300 * kMs, [this] { pc.Pointer().Report(70, 2, 1); });  // a click anywhere
    app->ShowError(99);
    pc.Pointer().Report(70, 2, 0);
    EXPECT_GE(clock.NowUs(), 300 * kMs);
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

TEST_F(ServiceAppTest, AskKeyTakesAllowedKeysInEitherCaseAndShortcutsAsCancel) {
    ui::HotZoneList zones;
    KeyAt(10, 'x');  // not allowed: waits on
    KeyAt(20, 'y');
    EXPECT_EQ(app->AskKey("\x1BNY", zones), 'Y');
    KeyAt(100, 0, 45);  // Alt+X, the exit entry's shortcut
    EXPECT_EQ(app->AskKey("\x1BNY", zones), 0);
    EXPECT_EQ(app->CurrentMenu, 2);
    EXPECT_EQ(app->CurrentItem, 10);
    // A click on a zone answers with the zone's key.
    dialogs.AddYesNoZones(zones, true);
    const ui::FrameWindow& box = dialogs[ui::Dialog::Confirm];
    script.At(300 * kMs, [&] { pc.Pointer().Report(box.Left + 12, box.Top + 5, 1); });
    EXPECT_EQ(app->AskKey("\x1BNY", zones), 'N');
    pc.Pointer().Report(1, 1, 0);
}

TEST_F(ServiceAppTest, ChoosingAPortReplacesTheOpenOne) {
    ASSERT_TRUE(app->OpenPort(1, 600));
    const std::uint16_t first = app->Port()->BaseAddress();
    KeyAt(100, '2');
    app->SelectComPort();
    ASSERT_NE(app->Port(), nullptr);
    EXPECT_NE(app->Port()->BaseAddress(), first);
    KeyAt(300, 27);  // Esc keeps what there is
    app->SelectComPort();
    ASSERT_NE(app->Port(), nullptr);
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

TEST_F(ServiceAppTest, WaitForAnyKeyDropsTheKeyThatEndedIt) {
    KeyAt(100, 'q');
    app->WaitForAnyKey();
    EXPECT_FALSE(pc.KeyPressed());
}

}  // namespace
}  // namespace etacs::app

namespace etacs::app {
namespace {

TEST_F(ServiceAppTest, AnErrorBoxOverABoxClosesFirst) {
    dialogs.OpenReadingBox();
    std::size_t open_during = 0;
    script.At(100 * kMs, [&] { open_during = display.OpenWindowCount(); });
    KeyAt(200, ' ');
    app->ShowError(1);
    EXPECT_EQ(open_during, 2u);
    EXPECT_EQ(display.OpenWindowCount(), 1u);
    EXPECT_NE(Screen().find("from the mobile telephone."), std::string::npos);
    dialogs.CloseReadingBox();
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

}  // namespace
}  // namespace etacs::app

namespace etacs::app {
namespace {

TEST_F(ServiceAppTest, DispatchActsOnTheChoiceAndResetsItAsTheTableSays) {
    // Menu 1 shows the about box whatever its item.
    bool about = false;
    script.At(100 * kMs, [&] { about = Screen().find("S E R V I C E") != std::string::npos; });
    KeyAt(200, ' ');
    app->CurrentMenu = 1;
    app->CurrentItem = 7;
    app->Dispatch();
    EXPECT_TRUE(about);
    EXPECT_EQ(app->CurrentMenu * 100 + app->CurrentItem, 301);
    // The exit entry keeps its choice; the others go back to the editor.
    app->CurrentMenu = 2;
    app->CurrentItem = 10;
    app->Dispatch();
    EXPECT_EQ(app->CurrentItem, 10);
    for (std::uint16_t item : {3, 6, 9, 11}) {
        app->CurrentMenu = 2;
        app->CurrentItem = item;
        app->Dispatch();
        EXPECT_EQ(app->CurrentMenu * 100 + app->CurrentItem, 301) << item;
        EXPECT_FALSE(app->MenuPending);
    }
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

}  // namespace
}  // namespace etacs::app

namespace etacs::app {
namespace {

// The click that led to a wait is still held when the wait begins: it
// answers nothing until released and pressed again. A key answers at once.
TEST_F(ServiceAppTest, AButtonHeldWhenAWaitBeginsEndsItOnlyOncePressedAgain) {
    pc.Pointer().Report(40, 12, 1);
    std::size_t open_while_held = 0;
    script.At(300 * kMs, [&] { open_while_held = display.OpenWindowCount(); });
    script.At(400 * kMs, [this] { pc.Pointer().Report(40, 12, 0); });
    script.At(600 * kMs, [this] { pc.Pointer().Report(40, 12, 1); });
    app->ShowError(25);
    EXPECT_EQ(open_while_held, 1u) << "the held button closed the error box";
    EXPECT_GE(clock.NowUs(), 600 * kMs);

    // A click on a zone of the question that follows, with the button
    // still down from the one before, is not an answer either.
    ui::HotZoneList zones;
    dialogs.AddYesNoZones(zones, true);
    const ui::FrameWindow& box = dialogs[ui::Dialog::Confirm];
    const auto yes_col = static_cast<std::uint16_t>(box.Left + 3);
    const auto yes_row = static_cast<std::uint16_t>(box.Top + 5);
    pc.Pointer().Report(yes_col, yes_row, 1);
    const std::int64_t asked = clock.NowUs();
    script.At(asked + 300 * kMs, [&] { pc.Pointer().Report(yes_col, yes_row, 0); });
    script.At(asked + 500 * kMs, [&] { pc.Pointer().Report(yes_col, yes_row, 1); });
    EXPECT_EQ(app->AskKey("\x1BNY", zones), 'Y');
    EXPECT_GE(clock.NowUs(), asked + 500 * kMs);
    pc.Pointer().Report(yes_col, yes_row, 0);

    // A key ends a wait whatever the button does.
    pc.Pointer().Report(40, 12, 1);
    const std::int64_t held = clock.NowUs();
    KeyAt((held + 200 * kMs) / kMs, 'q');
    app->WaitForAnyKey();
    EXPECT_LT(clock.NowUs(), held + 400 * kMs);
    pc.Pointer().Report(40, 12, 0);
}

}  // namespace
}  // namespace etacs::app
