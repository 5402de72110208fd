#pragma once
// The application object on a PC in virtual time with the simulated
// telephone on COM1, the port open at 600 baud: for calling the service
// operations directly. A watcher looks at the screen every 10 ms of
// virtual time and runs look, so a test can answer what the screen asks;
// every byte the telephone hears is kept in sent, with its time; script
// types keys and moves the mouse at set times.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TimedScript.h"
#include "app/ServiceApp.h"
#include "menu/MenuBar.h"
#include "platform/Pc.h"
#include "platform/SerialCards.h"
#include "serial/UartDriver.h"
#include "sim/SimLine.h"
#include "ui/Display.h"
#include "ui/Input.h"

namespace etacs::app::testing {

inline constexpr std::int64_t kMs = 1000;

// Looks at the screen every 10 ms of virtual time.
class Watcher final : public platform::EventSource {
public:
    explicit Watcher(std::function<void()> look) : look_(std::move(look)) {}
    std::int64_t NextDueUs() const override { return next_us_; }
    bool Service(std::int64_t now_us) override {
        if (now_us < next_us_) return false;
        next_us_ = now_us + 10 * kMs;
        look_();
        return false;
    }

private:
    std::function<void()> look_;
    std::int64_t next_us_ = 0;
};

class SimAppTest : public ::testing::Test {
protected:
    SimAppTest() {
        display.StartUp(pc.Exits(), {.NoGrow = true});
        ui::StartInput(pc);
        menu::StartMenuColors(false);
        pc.AddSource(watcher);
        pc.AddSource(script);
        app = std::make_unique<ServiceApp>(driver, display, dialogs);
        EXPECT_TRUE(app->OpenPort(1, 600));
    }
    ~SimAppTest() override {
        // The application waits out the end of test mode as it
        // goes; a test's look, made of the test's locals, must not run then.
        look = nullptr;
        app.reset();
        pc.RemoveSource(watcher);
        pc.RemoveSource(script);
        pc.Exits().Run();
    }
    std::string Screen() {
        std::string s;
        for (int i = 0; i < 80 * 25; ++i)
            s.push_back(static_cast<char>(pc.Screen().GetCell(i % 80, i / 80).ch));
        return s;
    }
    sim::Memory memory = sim::DefaultMemory();
    sim::Faults faults;
    sim::SimLine* line = nullptr;
    // (time in us, byte) of every byte the telephone heard from the PC.
    std::vector<std::pair<std::int64_t, std::uint8_t>> sent;
    std::function<void()> look;
    // Keys and mouse reports at set times.
    support::Script script;
    Watcher watcher{[this] {
        if (look) look();
    }};
    platform::VirtualClock clock{0};
    platform::HeadlessPresenter presenter;
    platform::Pc pc{presenter, clock, platform::CommandLine{}};
    platform::SerialCards cards{
        pc,
        [this]() -> std::unique_ptr<platform::SerialLine> {
            auto l = std::make_unique<sim::SimLine>(memory, faults);
            l->Phone().SetTrace([this](bool pc_sent, std::uint8_t b, std::int64_t at) {
                if (pc_sent) sent.emplace_back(at, b);
            });
            line = l.get();
            return l;
        },
        [](const char* name) -> const char* {
            return std::string(name) == "ETACS_COM1" ? "sim" : "none";
        }};
    ui::Display display{pc.Screen()};
    serial::UartDriver driver{pc};
    ui::DialogWindows dialogs{display};
    std::unique_ptr<ServiceApp> app;
};

}  // namespace etacs::app::testing
