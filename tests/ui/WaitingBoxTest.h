#pragma once
// A box that waits for the user, tested in virtual time: the display and
// the input started on a headless PC, and keys typed at set moments while
// the box waits.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "TimedScript.h"
#include "platform/Pc.h"
#include "ui/Display.h"
#include "ui/Input.h"

namespace etacs::ui::test {

class WaitingBoxTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kMs = 1000;

    WaitingBoxTest() {
        display.StartUp(pc.Exits(), {.NoGrow = true});
        StartInput(pc);
        pc.AddSource(script);
    }
    ~WaitingBoxTest() override {
        pc.RemoveSource(script);
        pc.Exits().Run();
    }
    // Keys typed one after another, 50 ms apart, from a moment after the
    // box has opened: (character, scan code) as the keyboard gives them.
    void Type(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> keys) {
        std::int64_t at = clock.NowUs() + 100 * kMs;
        for (auto [ch, sc] : keys) {
            script.At(at, [this, ch = ch, sc = sc] { pc.Keys().Push(ch, sc); });
            at += 50 * kMs;
        }
    }
    // The idle step a box is given: it counts its runs in idle_steps.
    IdleStep CountingIdle() {
        return [this] { ++idle_steps; };
    }

    platform::VirtualClock clock{0};
    platform::HeadlessPresenter presenter;
    platform::Pc pc{presenter, clock, platform::CommandLine{}};
    Display display{pc.Screen()};
    support::Script script;
    int idle_steps = 0;
};

}  // namespace etacs::ui::test
