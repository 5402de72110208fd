#pragma once
// Signals that end or stop the program. Ordinary ones only set a flag and
// wake the idle wait through a pipe; the platform entry acts on them in the
// program's own flow. Fatal ones run the async-signal-safe restores and die.

#include <csignal>

#include "platform/EventSource.h"

namespace etacs::platform {

// Restore work that must be possible from inside a fatal-signal handler:
// only async-signal-safe calls (write, tcsetattr, ...).
using AsyncRestoreFn = void (*)(void* ctx);
// Returns a slot for UnregisterAsyncRestore, or -1 when the table is full.
int RegisterAsyncRestore(AsyncRestoreFn fn, void* ctx);
void UnregisterAsyncRestore(int slot);
// Runs every registered restore once (newest first); safe in a handler.
void RunAsyncRestores();

class SignalWatch final : public EventSource {
public:
    SignalWatch();
    ~SignalWatch() override;
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    void AddPollFds(std::vector<pollfd>& fds) override;
    bool Service(std::int64_t now_us) override;

    // The oldest pending signal (SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT),
    // or 0.
    int TakePending();

private:
    int pipe_read_ = -1;
    struct sigaction saved_[32]{};
};

// Die of sig as if no handler had been installed.
[[noreturn]] void RaiseDefault(int sig);

}  // namespace etacs::platform
