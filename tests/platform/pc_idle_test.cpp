// When an idle Pc wakes: for what somebody can see, never for a tick
// nobody looks at. A clock that counts the waits which moved time shows
// each wake-up.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Pc.h"

namespace etacs::platform {
namespace {

class CountingClock final : public Clock {
public:
    explicit CountingClock(std::int64_t start_us) : inner_(start_us) {}
    std::int64_t NowUs() const override { return inner_.NowUs(); }
    Date Today() const override { return inner_.Today(); }
    void WaitUntil(std::int64_t deadline_us, std::span<pollfd> fds) override {
        const std::int64_t before = inner_.NowUs();
        inner_.WaitUntil(deadline_us, fds);
        if (inner_.NowUs() != before) woken_at.push_back(inner_.NowUs());
        ++waits;
    }
    bool IsVirtual() const override { return true; }

    // The times at which a wait that let time pass ended.
    std::vector<std::int64_t> woken_at;
    int waits = 0;

private:
    VirtualClock inner_;
};

// A key arrives at one moment: the only event of the run.
class KeyAt final : public EventSource {
public:
    KeyAt(Keyboard& keys, std::int64_t at_us) : keys_(keys), at_us_(at_us) {}
    std::int64_t NextDueUs() const override { return at_us_; }
    bool Service(std::int64_t now_us) override {
        if (now_us < at_us_) return false;
        at_us_ = kNever;
        keys_.Push('k');
        return true;
    }

private:
    Keyboard& keys_;
    std::int64_t at_us_;
};

constexpr std::int64_t kNoon = 12LL * 3600 * 1'000'000;

struct Machine {
    explicit Machine(std::int64_t start_us) : clock(start_us) {}
    CountingClock clock;
    HeadlessPresenter presenter;
    Pc pc{presenter, clock, CommandLine{}};

    // Polls for a key, as every wait for the user does, until one due at
    // at_us has come.
    void WaitForKeyAt(std::int64_t at_us) {
        KeyAt key(pc.Keys(), at_us);
        pc.AddSource(key);
        while (!pc.KeyPressed()) {
        }
        pc.ReadKey();
        pc.RemoveSource(key);
    }
};

TEST(PcIdle, WithNobodyWatchingTheTickTheWaitGoesStraightToTheNextEventAndTheCountIsRightAfter) {
    struct Case {
        const char* what;
        std::int64_t start_us;
        std::int64_t key_us;
        std::uint32_t ticks_after;
    } cases[] = {
        {"three seconds", kNoon, kNoon + 3'000'000, BiosTickCount(kNoon + 3'000'000)},
        {"an hour", kNoon, kNoon + 3600LL * 1'000'000, BiosTickCount(kNoon + 3600LL * 1'000'000)},
        // The count starts again at midnight, however long the sleep over it.
        {"over midnight", kUsPerDay - 500'000, kUsPerDay + 2'000'000, 36},
    };
    for (const Case& c : cases) {
        Machine m(c.start_us);
        m.WaitForKeyAt(c.key_us);
        EXPECT_EQ(m.clock.woken_at, std::vector<std::int64_t>{c.key_us}) << c.what;
        EXPECT_EQ(m.pc.Ticks(), c.ticks_after) << c.what;
    }
}

TEST(PcIdle, ALoopWaitingOnTheCountWakesAtEveryTickAndNoLongerOnceItStops) {
    struct Case {
        const char* what;
        int other_entries;  // platform entries of the loop between two reads
    } cases[] = {{"reading only the count", 0}, {"polling the mouse between", 40}};
    for (const Case& c : cases) {
        Machine m(kNoon + 12'345);
        const std::uint32_t start = m.pc.Ticks();
        while (m.pc.Ticks() - start < 5) {
            for (int i = 0; i < c.other_entries; ++i) m.pc.ReadMouse();
        }
        // Woken at each tick in turn, none left out: a loop that polls more
        // between its reads may see the count a tick later, never stuck.
        const std::vector<std::int64_t>& woken = m.clock.woken_at;
        ASSERT_GE(woken.size(), 5u) << c.what;
        for (std::size_t i = 0; i < woken.size(); ++i)
            EXPECT_EQ(woken[i], NextTickUs(kNoon + 12'345, static_cast<std::uint32_t>(i + 1)))
                << c.what;
        EXPECT_EQ(m.clock.NowUs(), woken.back()) << c.what;

        // The count read a moment ago may still be looked at: a tick or two,
        // then only the key's own moment.
        m.clock.woken_at.clear();
        const std::int64_t key_us = m.clock.NowUs() + 2'000'000;
        m.WaitForKeyAt(key_us);
        EXPECT_LE(m.clock.woken_at.size(), 3u) << c.what;
        EXPECT_EQ(m.clock.woken_at.back(), key_us) << c.what;
    }
}

TEST(PcIdle, AHookedTimerInterruptSeesEveryTickWhileTheProgramWaits) {
    struct Case {
        const char* what;
        std::uint8_t vector;
        bool sends_eoi;  // the BIOS's own handler sends it for the user hook
    } cases[] = {{"the timer's own vector", 0x08, true}, {"the user timer hook", 0x1C, false}};
    for (const Case& c : cases) {
        Machine m(kNoon);
        IoBus& bus = m.pc.Bus();
        int runs = 0;
        bus.SetVector(c.vector, bus.RegisterHandler([&] {
            ++runs;
            if (c.sends_eoi) bus.Out(0x20, 0x20);
        }));
        const std::int64_t key_us = kNoon + 1'000'000;
        m.WaitForKeyAt(key_us);
        const auto ticks = static_cast<int>(BiosTickCount(key_us) - BiosTickCount(kNoon));
        EXPECT_EQ(runs, ticks) << c.what;
        EXPECT_EQ(bus.FaultyDeliveries(), 0) << c.what;

        // Given back to the BIOS: the waits are the key's alone again.
        bus.SetVector(c.vector, 0xF000'0000 | c.vector);
        m.clock.woken_at.clear();
        m.WaitForKeyAt(key_us + 1'000'000);
        EXPECT_EQ(m.clock.woken_at, std::vector<std::int64_t>{key_us + 1'000'000}) << c.what;
    }
}

TEST(PcIdle, TheSecondHalfOfAnExtendedKeyIsReadWithoutSleeping) {
    Machine m(kNoon);
    // Whatever the program did between the two reads, the scan code is
    // already there: no wait may come before it, at any count of quiet
    // entries so far.
    for (int entries = 0; entries < 40; ++entries) {
        m.pc.Keys().Push(0, 72);
        ASSERT_EQ(m.pc.ReadKey(), 0);
        for (int i = 0; i < entries; ++i) m.pc.ReadMouse();
        const int waits = m.clock.waits;
        EXPECT_EQ(m.pc.ReadKey(), 72);
        EXPECT_EQ(m.clock.waits, waits) << "after " << entries << " entries";
    }
}

}  // namespace
}  // namespace etacs::platform
