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
volatile sig_atomic_t g_pending_mask = 0;  // bit per signal number below 32

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT};
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void OnSignal(int sig) {
    const int saved_errno = errno;
    g_pending_mask = g_pending_mask | (1 << sig);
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
    struct sigaction sa{};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnSignal;
    for (int sig : kWatched) sigaction(sig, &sa, &saved_[sig]);
    sa.sa_handler = OnFatal;
    sa.sa_flags = SA_RESETHAND;
    for (int sig : kFatal) sigaction(sig, &sa, &saved_[sig]);
}

SignalWatch::~SignalWatch() {
    for (int sig : kWatched) sigaction(sig, &saved_[sig], nullptr);
    for (int sig : kFatal) sigaction(sig, &saved_[sig], nullptr);
    if (g_pipe_write >= 0) close(g_pipe_write);
    g_pipe_write = -1;
    if (pipe_read_ >= 0) close(pipe_read_);
}

void SignalWatch::AddPollFds(std::vector<pollfd>& fds) {
    if (pipe_read_ >= 0) fds.push_back({pipe_read_, POLLIN, 0});
}

bool SignalWatch::Service(std::int64_t /*now_us*/) {
    char buf[16];
    while (pipe_read_ >= 0 && read(pipe_read_, buf, sizeof buf) > 0) {
    }
    return g_pending_mask != 0;
}

int SignalWatch::TakePending() {
    for (int sig : kWatched) {
        if (g_pending_mask & (1 << sig)) {
            g_pending_mask = g_pending_mask & ~(1 << sig);
            return sig;
        }
    }
    return 0;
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
