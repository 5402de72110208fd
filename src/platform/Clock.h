#pragma once
// Time as the PC program sees it: the BIOS tick count (about 18.2065 Hz,
// restarting at midnight), a millisecond delay, and the date. Real time for
// use; virtual time for tests, where a wait costs nothing and every run is
// the same.

#include <poll.h>

#include <cstdint>
#include <span>

namespace etacs::platform {

inline constexpr std::uint32_t kTicksPerDay = 1573040;  // 0x1800B0
inline constexpr std::int64_t kUsPerDay = 86'400'000'000;

struct Date {
    int year = 2000;
    int month = 1;
    int day = 1;
};

// BIOS tick count (0040:006C) at a clock time counted from a local midnight.
std::uint32_t BiosTickCount(std::int64_t now_us);
// The first clock time after now_us at which the tick count changes, or
// has changed `changes` times (midnight, where the count starts again at 0,
// is one change).
std::int64_t NextTickUs(std::int64_t now_us, std::uint32_t changes = 1);

class Clock {
public:
    virtual ~Clock() = default;
    // Microseconds since the local midnight of the day the clock started;
    // never goes back.
    virtual std::int64_t NowUs() const = 0;
    virtual Date Today() const = 0;
    // Sleep until deadline_us or until one of fds is ready (real time); jump
    // to the deadline (virtual time). kNever: until a descriptor or a signal
    // (real time); no jump at all (virtual time).
    virtual void WaitUntil(std::int64_t deadline_us, std::span<pollfd> fds) = 0;
    virtual bool IsVirtual() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    std::int64_t NowUs() const override;
    Date Today() const override;
    void WaitUntil(std::int64_t deadline_us, std::span<pollfd> fds) override;
    bool IsVirtual() const override { return false; }

private:
    std::int64_t start_of_day_offset_us_;  // time of day at construction
    std::int64_t monotonic_start_us_;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::int64_t start_us = 12LL * 3600 * 1'000'000,
                          Date date = {2026, 12, 31});
    std::int64_t NowUs() const override { return now_us_; }
    Date Today() const override;
    void WaitUntil(std::int64_t deadline_us, std::span<pollfd> fds) override;
    bool IsVirtual() const override { return true; }

    void Advance(std::int64_t us) { now_us_ += us; }
    void Set(std::int64_t now_us) {
        if (now_us > now_us_) now_us_ = now_us;
    }

private:
    std::int64_t now_us_;
    Date start_date_;
};

}  // namespace etacs::platform
