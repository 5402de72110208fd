/*
 * Keeps the steps as a stack and takes them from the newest down until none is left.
 */
#include "platform/ExitChain.h"

#include <algorithm>

namespace etacs::platform {

int ExitChain::Register(std::string name, Step step) {
    const int handle = next_handle_++;
    steps_.push_back({handle, std::move(name), std::move(step)});
    return handle;
}

void ExitChain::Unregister(int handle) {
    std::erase_if(steps_, [handle](const Entry& e) { return e.handle == handle; });
}

void ExitChain::Run() {
    while (!steps_.empty()) {
        // Moved out and removed before the call, so a step that changes the list cannot disturb
        // the entry being run.
        Entry entry = std::move(steps_.back());
        steps_.pop_back();
        if (entry.step) entry.step();
    }
}

std::vector<std::string> ExitChain::Names() const {
    std::vector<std::string> names;
    for (const auto& e : steps_) names.push_back(e.name);
    return names;
}

}  // namespace etacs::platform
