#pragma once
// Signals that end or stop the program. Ordinary ones only set a flag and
// wake the idle wait through a pipe; the platform entry acts on them in the
// program's own flow. Fatal ones run the async-signal-safe restores and die.
// SIGPIPE and SIGXFSZ are ignored while the watch lives, so that a write to
// a pipe nobody reads or past the file-size limit fails and is reported.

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
    void Polled(std::span<const pollfd> fds) override;
    bool Service(std::int64_t now_us) override;

    // A pending signal, or 0: one that ends the program (SIGTERM, SIGINT,
    // SIGHUP, SIGQUIT, SIGUSR1, the timers', the real-time ones, ...) before
    // SIGTSTP and SIGCONT.
    int TakePending();

private:
    int pipe_read_ = -1;
    bool quiet_since_poll_ = false;
    struct sigaction saved_[NSIG] {};
};

// Die of sig as if no handler had been installed.
[[noreturn]] void RaiseDefault(int sig);

}  // namespace etacs::platform
