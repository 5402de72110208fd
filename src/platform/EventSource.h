#pragma once
// Something the platform entry services: the terminal, a serial line, a
// device model with timed events. One thread: "asynchronous" means "between
// two platform calls", and this is where the between happens.

#include <poll.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace etacs::platform {

inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

class EventSource {
public:
    virtual ~EventSource() = default;
    // Descriptors whose readiness should end an idle wait.
    virtual void AddPollFds(std::vector<pollfd>& /*fds*/) {}
    // Clock time (microseconds) of the source's next timed event, or kNever.
    virtual std::int64_t NextDueUs() const { return kNever; }
    // Do whatever is due at now_us. True when anything happened that the
    // program could notice (a byte, a key, a line change).
    virtual bool Service(std::int64_t now_us) = 0;
};

}  // namespace etacs::platform
