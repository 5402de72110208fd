#pragma once
// Virtual time that wakes late: one wait in every `one_in` ends some random
// time after its deadline, up to more than a tick period, as a busy host
// wakes a program late and lets it miss ticks. The same seed gives the
// same run.

#include <algorithm>
#include <cstdint>
#include <random>

#include "platform/Clock.h"
#include "platform/EventSource.h"

namespace etacs::support {

class JumpyClock final : public platform::Clock {
public:
    // Pre: max_late_us >= 0, one_in >= 1.
    JumpyClock(std::uint32_t seed, std::int64_t max_late_us, std::uint32_t one_in,
               std::int64_t start_us = 11LL * 3600 * 1'000'000)
        : now_us_(start_us), one_in_(one_in), late_(0, max_late_us), random_(seed) {}

    std::int64_t NowUs() const override { return now_us_; }
    platform::Date Today() const override { return {2026, 12, 31}; }
    void WaitUntil(std::int64_t deadline_us, std::span<pollfd>) override {
        if (deadline_us == platform::kNever) return;
        const std::int64_t late = random_() % one_in_ == 0 ? late_(random_) : 0;
        now_us_ = std::max(now_us_, deadline_us) + late;
    }
    bool IsVirtual() const override { return true; }

private:
    std::int64_t now_us_;
    std::uint32_t one_in_;
    std::uniform_int_distribution<std::int64_t> late_;
    std::mt19937 random_;
};

}  // namespace etacs::support
