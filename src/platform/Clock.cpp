#include "platform/Clock.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>

#include "platform/EventSource.h"

namespace etacs::platform {

namespace {

std::int64_t MonotonicUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

Date AddDays(Date date, std::int64_t days) {
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day + static_cast<int>(days);
    tm.tm_hour = 12;  // away from any daylight-saving edge
    timegm(&tm);      // normalises the fields
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace

std::uint32_t BiosTickCount(std::int64_t now_us) {
    const std::int64_t in_day = now_us % kUsPerDay;
    return static_cast<std::uint32_t>(in_day * kTicksPerDay / kUsPerDay);
}

std::int64_t NextTickUs(std::int64_t now_us, std::uint32_t changes) {
    const std::int64_t day_start = now_us - now_us % kUsPerDay;
    const std::int64_t next_tick = static_cast<std::int64_t>(BiosTickCount(now_us)) + changes;
    // ceil(next_tick * day / ticks): the first microsecond of that tick, in
    // the next day once past its last
    return day_start + (next_tick * kUsPerDay + kTicksPerDay - 1) / kTicksPerDay;
}

RealClock::RealClock() : monotonic_start_us_(MonotonicUs()) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    const time_t secs = ts.tv_sec;
    localtime_r(&secs, &local);
    start_of_day_offset_us_ =
        (static_cast<std::int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) *
            1'000'000 +
        ts.tv_nsec / 1000;
}

std::int64_t RealClock::NowUs() const {
    return start_of_day_offset_us_ + (MonotonicUs() - monotonic_start_us_);
}

Date RealClock::Today() const {
    const time_t now = time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void RealClock::WaitUntil(std::int64_t deadline_us, std::span<pollfd> fds) {
    const std::int64_t now = NowUs();
    if (deadline_us <= now) return;
    // Round up so a wait for the next tick does not wake just before it.
    // Nothing due: only a descriptor or a signal ends the wait, so an idle
    // program costs no wake-up of its own.
    constexpr std::int64_t kLongestMs = std::numeric_limits<int>::max();
    const std::int64_t wait_ms = (deadline_us - now + 999) / 1000;
    const int timeout =
        deadline_us == kNever ? -1 : static_cast<int>(std::min(wait_ms, kLongestMs));
    for (auto& fd : fds) fd.revents = 0;
    // EINTR (a signal) simply ends the wait; the caller looks at what is
    // pending, every descriptor included.
    if (poll(fds.data(), fds.size(), timeout) < 0)
        for (auto& fd : fds) fd.revents = kNotLookedAt;
}

VirtualClock::VirtualClock(std::int64_t start_us, Date date)
    : now_us_(start_us), start_date_(date) {}

Date VirtualClock::Today() const {
    return AddDays(start_date_, now_us_ / kUsPerDay);
}

void VirtualClock::WaitUntil(std::int64_t deadline_us, std::span<pollfd> /*fds*/) {
    if (deadline_us != kNever && deadline_us > now_us_) now_us_ = deadline_us;
}

}  // namespace etacs::platform
