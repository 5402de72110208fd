/*
 * Runs a Pc on a virtual clock and a presenter without a screen, so that waiting, polling, showing
 * and the bell can be checked exactly and without real time passing.
 */
#include "platform/Pc.h"

#include <gtest/gtest.h>

namespace etacs::platform {
namespace {

class ScriptedSource : public EventSource {
public:
    ScriptedSource(Pc& pc, std::int64_t due) : pc_(pc), due_(due) {}
    std::int64_t NextDueUs() const override { return due_; }
    bool Service(std::int64_t now_us) override {
        ++services;
        pc_.Entry();  // a device calling back into the platform must not recurse
        if (now_us >= due_) {
            // Due once only: without this the source would stay due and push a key at every
            // service.
            due_ = kNever;
            pc_.Keys().Push('k');
            return true;
        }
        return false;
    }
    int services = 0;

private:
    Pc& pc_;
    std::int64_t due_;
};

struct Fixture {
    VirtualClock clock{1'000'000};
    HeadlessPresenter presenter;
    Pc pc{presenter, clock, CommandLine{}};
};

TEST(Pc, DelayTakesExactlyItsTimeInVirtualTime) {
    Fixture f;
    f.pc.Delay(250);
    // The clock counts microseconds and Delay takes milliseconds: 1,000,000 + 250 * 1,000.
    EXPECT_EQ(f.clock.NowUs(), 1'250'000);
}

TEST(Pc, AnIdlePollLoopSleepsUntilTheNextDueEvent) {
    Fixture f;
    ScriptedSource source(f.pc, 3'000'000);
    f.pc.AddSource(source);
    int polls = 0;
    while (!f.pc.KeyPressed()) ++polls;
    EXPECT_EQ(f.pc.ReadKey(), 'k');
    EXPECT_EQ(f.clock.NowUs(), 3'000'000) << "woken exactly when the source was due";
    // Two seconds of polling cost a few entries per tick, not millions.
    EXPECT_LT(polls, 2000);
    EXPECT_GT(f.pc.Ticks(), 0u);
    // The source is destroyed before the fixture's Pc, so it must be taken off first.
    f.pc.RemoveSource(source);
}

TEST(Pc, ShowsTheScreenWhenItWaits) {
    Fixture f;
    f.pc.Screen().Write("x");
    const int before = f.presenter.Shows();
    f.pc.Delay(10);
    EXPECT_GT(f.presenter.Shows(), before);
}

TEST(Pc, TheBellReachesThePresenter) {
    Fixture f;
    f.pc.Screen().Write(7);
    EXPECT_EQ(f.presenter.Bells(), 1);
}

}  // namespace
}  // namespace etacs::platform
