#include "platform/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace etacs::platform {

namespace {

struct AsyncRestore {
    std::atomic<AsyncRestoreFn> fn{nullptr};
    void* ctx = nullptr;
};
std::array<AsyncRestore, 16> g_restores;
std::atomic<bool> g_restores_ran{false};

int g_pipe_write = -1;
// One flag for each signal number; the handler also writes to the pipe, to
// wake the idle wait.
std::array<volatile sig_atomic_t, NSIG> g_pending{};
volatile sig_atomic_t g_any_pending = 0;

// Every signal whose default would end the program with the terminal raw and
// the serial lines at the speed of an exchange: they end it in order
// instead, as SIGTERM does. The real-time ones are added at run time.
constexpr int kEnding[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM,
                           SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGSTKFLT, SIGPWR};
// Taken after the ending ones: a stop that comes with an end is moot.
constexpr int kJobControl[] = {SIGTSTP, SIGCONT};
// Signals that stand for a failed write: ignored, the write fails with
// EPIPE or EFBIG and is reported where it was made (a save's error box),
// and the program goes on.
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// Calls fn for each signal the watch takes through the pipe, in the order
// they are taken.
template <typename Fn>
void ForEachWatched(Fn fn) {
    for (int sig : kEnding) fn(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) fn(sig);
    for (int sig : kJobControl) fn(sig);
}

void OnSignal(int sig) {
    const int saved_errno = errno;
    if (sig > 0 && sig < NSIG) g_pending[static_cast<std::size_t>(sig)] = 1;
    g_any_pending = 1;
    if (g_pipe_write >= 0) {
        const char byte = static_cast<char>(sig);
        (void)!write(g_pipe_write, &byte, 1);
    }
    errno = saved_errno;
}

void OnFatal(int sig) {
    RunAsyncRestores();
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

int RegisterAsyncRestore(AsyncRestoreFn fn, void* ctx) {
    for (std::size_t i = 0; i < g_restores.size(); ++i) {
        if (g_restores[i].fn.load() == nullptr) {
            g_restores[i].ctx = ctx;
            g_restores[i].fn.store(fn);
            g_restores_ran = false;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void UnregisterAsyncRestore(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < g_restores.size())
        g_restores[static_cast<std::size_t>(slot)].fn.store(nullptr);
}

void RunAsyncRestores() {
    if (g_restores_ran.exchange(true)) return;
    for (std::size_t i = g_restores.size(); i-- > 0;) {
        AsyncRestoreFn fn = g_restores[i].fn.exchange(nullptr);
        if (fn) fn(g_restores[i].ctx);
    }
}

SignalWatch::SignalWatch() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        pipe_read_ = fds[0];
        g_pipe_write = fds[1];
    }
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnSignal;
    ForEachWatched([&](int sig) { sigaction(sig, &sa, &saved_[sig]); });
    sa.sa_handler = SIG_IGN;
    for (int sig : kIgnored) sigaction(sig, &sa, &saved_[sig]);
    sa.sa_handler = OnFatal;
    sa.sa_flags = SA_RESETHAND;
    for (int sig : kFatal) sigaction(sig, &sa, &saved_[sig]);
}

SignalWatch::~SignalWatch() {
    ForEachWatched([&](int sig) { sigaction(sig, &saved_[sig], nullptr); });
    for (int sig : kIgnored) sigaction(sig, &saved_[sig], nullptr);
    for (int sig : kFatal) sigaction(sig, &saved_[sig], nullptr);
    if (g_pipe_write >= 0) close(g_pipe_write);
    g_pipe_write = -1;
    if (pipe_read_ >= 0) close(pipe_read_);
}

void SignalWatch::AddPollFds(std::vector<pollfd>& fds) {
    if (pipe_read_ >= 0) fds.push_back({pipe_read_, POLLIN, 0});
}

void SignalWatch::Polled(std::span<const pollfd> fds) {
    if (pipe_read_ >= 0 && !MayBeReady(fds, pipe_read_)) quiet_since_poll_ = true;
}

bool SignalWatch::Service(std::int64_t /*now_us*/) {
    // The flag says whether a signal came; the pipe only wakes the wait.
    char buf[16];
    while (!quiet_since_poll_ && pipe_read_ >= 0 && read(pipe_read_, buf, sizeof buf) > 0) {
    }
    quiet_since_poll_ = false;
    return g_any_pending != 0;
}

int SignalWatch::TakePending() {
    // Cleared first: a signal that comes during the search sets it again.
    g_any_pending = 0;
    int taken = 0;
    ForEachWatched([&](int sig) {
        auto& pending = g_pending[static_cast<std::size_t>(sig)];
        if (taken != 0 || pending == 0) return;
        pending = 0;
        taken = sig;
    });
    if (taken != 0) g_any_pending = 1;
    return taken;
}

void RaiseDefault(int sig) {
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    std::_Exit(128 + sig);
}

}  // namespace etacs::platform
