#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Signals.h"

namespace etacs::platform {
namespace {

// Every signal whose default would end the program with the terminal left
// as the program had it.
std::vector<int> EndingSignals() {
    return {SIGTERM,   SIGINT,   SIGHUP,       SIGQUIT,      SIGUSR1, SIGUSR2,
            SIGALRM,   SIGXCPU,  SIGVTALRM,    SIGPROF,      SIGPOLL, SIGPWR,
            SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX - 1, SIGRTMAX};
}

bool PipeReadable(SignalWatch& watch) {
    std::vector<pollfd> fds;
    watch.AddPollFds(fds);
    return fds.size() == 1 && poll(fds.data(), fds.size(), 0) == 1;
}

// Each is taken, to be acted on in the program's own flow, and wakes the
// idle wait; none ends the process behind the program's back.
TEST(SignalWatchTest, EveryEndingSignalIsTakenAndWakesTheWait) {
    SignalWatch watch;
    for (const int sig : EndingSignals()) {
        SCOPED_TRACE(strsignal(sig));
        ASSERT_EQ(raise(sig), 0);
        EXPECT_TRUE(PipeReadable(watch));
        EXPECT_TRUE(watch.Service(0));
        EXPECT_FALSE(PipeReadable(watch)) << "the wake-up is read";
        EXPECT_EQ(watch.TakePending(), sig);
        EXPECT_EQ(watch.TakePending(), 0);
        EXPECT_FALSE(watch.Service(0));
    }
}

// A stop that comes with an end is not acted on first: the end is.
TEST(SignalWatchTest, AnEndIsTakenBeforeAStop) {
    SignalWatch watch;
    ASSERT_EQ(raise(SIGTSTP), 0);
    ASSERT_EQ(raise(SIGRTMAX), 0);
    ASSERT_EQ(raise(SIGUSR2), 0);
    EXPECT_TRUE(watch.Service(0));
    EXPECT_EQ(watch.TakePending(), SIGUSR2);
    EXPECT_EQ(watch.TakePending(), SIGRTMAX);
    EXPECT_EQ(watch.TakePending(), SIGTSTP);
    EXPECT_EQ(watch.TakePending(), 0);
}

// A write to a pipe nobody reads and one past the file-size limit fail with
// their reason, for the caller to report; the process lives on.
TEST(SignalWatchTest, WritesThatWouldKillFailWithTheirReason) {
    SignalWatch watch;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    errno = 0;
    EXPECT_EQ(write(fds[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    close(fds[1]);

    char path[] = "/tmp/etacs-signal-watch-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    unlink(path);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const rlimit small{16, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string block(16, 'b');
    EXPECT_EQ(write(file, block.data(), block.size()), 16);
    errno = 0;
    EXPECT_EQ(write(file, "x", 1), -1);
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    close(file);
}

// Once the watch is gone, every signal does what it did before.
// What each signal did before the watch, it does after: the default, or
// the handler a sanitizer's runtime installed for the crashes.
TEST(SignalWatchTest, GivesEveryDispositionBack) {
    std::vector<int> all = EndingSignals();
    all.insert(all.end(), {SIGPIPE, SIGXFSZ, SIGTSTP, SIGCONT, SIGSEGV, SIGSYS});
    std::vector<struct sigaction> before(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(sigaction(all[i], nullptr, &before[i]), 0);
    {
        SignalWatch watch;
        struct sigaction during {};
        ASSERT_EQ(sigaction(SIGPIPE, nullptr, &during), 0);
        EXPECT_EQ(during.sa_handler, SIG_IGN);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        struct sigaction now {};
        ASSERT_EQ(sigaction(all[i], nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, before[i].sa_handler) << strsignal(all[i]);
    }
}

}  // namespace
}  // namespace etacs::platform
