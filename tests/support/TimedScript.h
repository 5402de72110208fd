#pragma once
// Actions at set times of a virtual clock, run by the platform entry as
// time passes: keys typed and mouse reports arriving while a loop waits.

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/EventSource.h"

namespace etacs::support {

// Actions at set times, run by the platform entry as time passes.
class Script final : public platform::EventSource {
public:
    void At(std::int64_t at_us, std::function<void()> action) {
        steps_.push_back({at_us, std::move(action)});
    }
    std::int64_t NextDueUs() const override {
        std::int64_t due = platform::kNever;
        for (const Step& s : steps_) due = std::min(due, s.at_us);
        return due;
    }
    bool Service(std::int64_t now_us) override {
        bool any = false;
        for (std::size_t i = 0; i < steps_.size();) {
            if (steps_[i].at_us <= now_us) {
                auto action = std::move(steps_[i].action);
                steps_.erase(steps_.begin() + static_cast<long>(i));
                action();
                any = true;
            } else {
                ++i;
            }
        }
        return any;
    }

private:
    struct Step {
        std::int64_t at_us;
        std::function<void()> action;
    };
    std::vector<Step> steps_;
};

}  // namespace etacs::support
