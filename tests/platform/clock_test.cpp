/*
 * Checks the conversion from microseconds of the day to BIOS ticks, and the virtual and real
 * clocks. The virtual clock is moved by waiting alone, so its cases are exact, while the real one
 * can only be given lower bounds.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace etacs::platform {
namespace {

TEST(Clock, TickCountFollowsTheTimeOfDayAndRestartsAtMidnight) {
    struct Case {
        std::int64_t us;
        std::uint32_t ticks;
    } cases[] = {
        {0, 0},
        {54'925, 0},                       // a tick is about 54.925 ms
        {54'926, 1},
        {1'000'000, 18},                   // 18.2065 Hz
        {3600LL * 1'000'000, 65543},       // 0x10007: the 16-bit view wraps in the first hour
        {kUsPerDay - 1, kTicksPerDay - 1},
        {kUsPerDay, 0},
        {kUsPerDay + 1'000'000, 18},
    };
    // One second holds 1,000,000 / 54,925 = 18.2 ticks, and the fraction is dropped.
    for (const auto& c : cases) EXPECT_EQ(BiosTickCount(c.us), c.ticks) << c.us;
}

TEST(Clock, NextTickIsTheFirstMicrosecondOfTheNextCount) {
    for (std::int64_t us : std::initializer_list<std::int64_t>{0, 54925, 54926, 12LL * 3600 * 1000000, kUsPerDay - 1}) {
        const std::int64_t next = NextTickUs(us);
        EXPECT_GT(next, us);
        // Unequal rather than one greater, since at midnight the count falls from kTicksPerDay - 1
        // to 0.
        EXPECT_NE(BiosTickCount(next), BiosTickCount(us)) << us;
        EXPECT_EQ(BiosTickCount(next - 1), BiosTickCount(us)) << us;
    }
}

TEST(Clock, VirtualTimeJumpsToTheDeadlineAndCountsDays) {
    VirtualClock clock(kUsPerDay - 10, {2026, 12, 31});
    EXPECT_EQ(clock.Today().day, 31);
    // Fifteen microseconds pass. NowUs runs on beyond kUsPerDay instead of restarting, and the
    // date takes the carry through day, month and year.
    clock.WaitUntil(kUsPerDay + 5, {});
    EXPECT_EQ(clock.NowUs(), kUsPerDay + 5);
    const Date next = clock.Today();
    EXPECT_EQ(next.year, 2027);
    EXPECT_EQ(next.month, 1);
    EXPECT_EQ(next.day, 1);
    clock.WaitUntil(0, {});
    EXPECT_EQ(clock.NowUs(), kUsPerDay + 5) << "time never goes back";
}

TEST(Clock, RealTimeMovesForward) {
    RealClock clock;
    const std::int64_t a = clock.NowUs();
    clock.WaitUntil(a + 2000, {});
    EXPECT_GE(clock.NowUs(), a + 2000);
    EXPECT_GE(clock.Today().year, 2024);
}

}  // namespace
}  // namespace etacs::platform
