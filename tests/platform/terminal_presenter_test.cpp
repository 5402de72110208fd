#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

struct WrapCase {
    const char* name;
    int width;
    std::vector<std::string> lines;
};

// The size notice on terminals of every width, down to absurd ones.
TEST(WrapWords, BreaksAtSpacesAndCutsOnlyAWordNoLineHolds) {
    const std::string text = "needs a terminal of 80x25 characters; this one is 20x5.";
    const WrapCase cases[] = {
        {"AllOnOneLine", 80, {text}},
        {"ExactlyTheWidth", static_cast<int>(text.size()), {text}},
        {"AtSpaces", 20, {"needs a terminal of", "80x25 characters;", "this one is 20x5."}},
        {"LongWordCut", 5, {"needs", "a", "termi", "nal", "of", "80x25", "chara", "cters", ";",
                            "this", "one", "is", "20x5."}},
        {"NoColumns", 0, {}},
    };
    for (const WrapCase& c : cases) EXPECT_EQ(WrapWords(text, c.width), c.lines) << c.name;
    // One column: every character but the spaces on a line of its own.
    std::string joined;
    for (const std::string& line : WrapWords(text, 1)) {
        EXPECT_EQ(line.size(), 1U);
        joined += line;
    }
    std::string letters = text;
    std::erase(letters, ' ');
    EXPECT_EQ(joined, letters);
    EXPECT_EQ(WrapWords("  two   spaces ", 20), (std::vector<std::string>{"two spaces"}));
}

}  // namespace
}  // namespace etacs::platform
