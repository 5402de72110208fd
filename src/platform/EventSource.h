#pragma once
// Something the platform entry services: the terminal, a serial line, a
// device model with timed events. One thread: "asynchronous" means "between
// two platform calls", and this is where the between happens.

#include <poll.h>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace etacs::platform {

inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
// A pollfd's revents before a poll has looked at it: every event, so that
// whoever reads it as "ready" reads the descriptor.
inline constexpr short kNotLookedAt = -1;

// False only when a poll looked at fd and found nothing for it.
inline bool MayBeReady(std::span<const pollfd> fds, int fd) {
    for (const pollfd& p : fds)
        if (p.fd == fd) return p.revents != 0;
    return true;
}

class EventSource {
public:
    virtual ~EventSource() = default;
    // Descriptors whose readiness should end an idle wait.
    virtual void AddPollFds(std::vector<pollfd>& /*fds*/) {}
    // What the idle wait's poll said of the descriptors, its own among them
    // (revents 0: not ready; all bits set: not looked at). A source whose
    // descriptor was not ready need not read it at the next Service: on a
    // line that is most of the reads.
    virtual void Polled(std::span<const pollfd> /*fds*/) {}
    // Clock time (microseconds) of the source's next timed event, or kNever.
    virtual std::int64_t NextDueUs() const { return kNever; }
    // Do whatever is due at now_us. True when anything happened that the
    // program could notice (a byte, a key, a line change).
    virtual bool Service(std::int64_t now_us) = 0;
};

}  // namespace etacs::platform
