#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/TerminalPresenter.h"

namespace etacs::platform {
namespace {

constexpr std::string_view kSuspended = "<suspended>";

// The presenter on a pty in a child of its own, since it takes standard
// input and output: start, job-control stop and continue, normal end.
// Returns everything it wrote to the terminal.
std::string RunPresenterOnPty() {
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        TerminalPresenter presenter;
        presenter.Suspend();
        [[maybe_unused]] const ssize_t n =
            write(STDOUT_FILENO, kSuspended.data(), kSuspended.size());
        presenter.Resume();
        presenter.Shutdown();
        _exit(0);
    }
    std::string out;
    if (child < 0) return out;
    char buf[4096];
    // Until the child's end closes the pty; the poll limit only guards
    // against a child that hangs.
    for (pollfd p{master, POLLIN, 0}; poll(&p, 1, 10'000) > 0;) {
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the presenter failed on a pty";
    return out;
}

void ExpectOnWhileItHasTheTerminal(const std::string& out, std::string_view on_modes,
                                   std::string_view off_modes) {
    const std::size_t on = out.find(on_modes);
    const std::size_t off = out.find(off_modes, on);
    const std::size_t stopped = out.find(kSuspended, off);
    const std::size_t on_again = out.find(on_modes, stopped);
    const std::size_t off_again = out.find(off_modes, on_again);
    ASSERT_NE(on, std::string::npos) << "never turned on";
    EXPECT_NE(off, std::string::npos) << "still on when the shell got the terminal";
    EXPECT_NE(stopped, std::string::npos);
    EXPECT_NE(on_again, std::string::npos) << "not back on after the stop";
    EXPECT_NE(off_again, std::string::npos) << "left on at the end";
    EXPECT_EQ(out.find(on_modes, off_again), std::string::npos);
}

TEST(TerminalPresenter, InputModesOnWhileItHasTheTerminalAndOffOnEveryWayOut) {
    const std::string out = RunPresenterOnPty();
    {
        SCOPED_TRACE("mouse and focus reports");
        ExpectOnWhileItHasTheTerminal(out, kMouseModesOn, kMouseModesOff);
    }
    {
        SCOPED_TRACE("Alt as an Esc prefix");
        ExpectOnWhileItHasTheTerminal(out, kAltSendsEscOn, kAltSendsEscOff);
    }
}

}  // namespace
}  // namespace etacs::platform
