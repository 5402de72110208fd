#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/HostSerialLine.h"
#include "platform/TerminalInUse.h"
#include "support/CookedPty.h"

namespace etacs::platform {
namespace {

// Upper bound for a child to get ready; reached only when a test fails.
constexpr int kWaitMs = 5000;

int OpenByName(const std::string& path) {
    return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

TerminalUse UseOfPath(const std::string& path) {
    const int fd = OpenByName(path);
    if (fd < 0) return static_cast<TerminalUse>(-1);
    const TerminalUse use = TerminalUseOf(fd);
    ::close(fd);
    return use;
}

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetospeed(&a) == cfgetospeed(&b);
}

// A pty of the test's own, as a terminal somebody could be working at.
class TerminalInUseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(support::OpenCookedPty(master_, path_, before_)); }
    void TearDown() override {
        EndSession();
        if (master_ >= 0) ::close(master_);
    }

    // A process in a session of its own that has the pty as its controlling
    // terminal, as a shell in another window has; it lives until EndSession.
    void StartSession() {
        int ready[2];
        int hold[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(hold), 0);
        session_ = fork();
        ASSERT_GE(session_, 0);
        if (session_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const bool taken = setsid() >= 0 && ::open(path_.c_str(), O_RDWR) >= 0;
            const char answer = taken ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            char byte = 0;
            (void)!read(hold[0], &byte, 1);
            _exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        hold_ = hold[1];
        pollfd p{ready[0], POLLIN, 0};
        char answer = 'n';
        ASSERT_EQ(poll(&p, 1, kWaitMs), 1);
        ASSERT_EQ(read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(answer, 'y') << "the session could not take the pty";
    }

    void EndSession() {
        if (session_ <= 0) return;
        ::close(hold_);
        waitpid(session_, nullptr, 0);
        session_ = -1;
    }

    // Runs check in a child that is the leader of a new session, with the
    // pty as its controlling terminal or not; the child's answer.
    TerminalUse InOwnSession(bool controlling, bool on_stdin, const std::string& name) {
        const pid_t child = fork();
        if (child == 0) {
            if (setsid() < 0) _exit(100);
            const int fd = ::open(path_.c_str(), O_RDWR | (controlling ? 0 : O_NOCTTY));
            if (fd < 0 || (on_stdin && dup2(fd, STDIN_FILENO) < 0)) _exit(101);
            _exit(static_cast<int>(UseOfPath(name)));
        }
        int status = 0;
        waitpid(child, &status, 0);
        return static_cast<TerminalUse>(WIFEXITED(status) ? WEXITSTATUS(status) : 102);
    }

    std::string ReadMaster() {
        std::string got;
        char buf[256];
        for (ssize_t n; (n = read(master_, buf, sizeof buf)) > 0;)
            got.append(buf, static_cast<std::size_t>(n));
        return got;
    }

    int master_ = -1;
    std::string path_;
    termios before_{};
    pid_t session_ = -1;
    int hold_ = -1;
};

TEST_F(TerminalInUseTest, APtyNobodyHasIsFree) {
    EXPECT_EQ(UseOfPath(path_), TerminalUse::Free);
}

// The program's own terminal under each of its names: the alias /dev/tty,
// its own path, and a terminal it only has on standard input.
TEST_F(TerminalInUseTest, TheProgramsOwnTerminalIsOwnUnderEveryName) {
    struct Case {
        const char* what;
        bool controlling;
        bool on_stdin;
        bool by_alias;
    };
    const Case cases[] = {
        {"/dev/tty", true, false, true},
        {"its path, as the controlling terminal", true, false, false},
        {"its path, on standard input only", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InOwnSession(c.controlling, c.on_stdin, c.by_alias ? "/dev/tty" : path_),
                  TerminalUse::Own);
    }
    EXPECT_EQ(InOwnSession(false, false, path_), TerminalUse::Free)
        << "a pty the child only opened is not its terminal";
}

// Another session's terminal is refused before anything on it changes, and
// opens as a line once that session has let it go.
TEST_F(TerminalInUseTest, AnotherSessionsTerminalIsRefusedAndLeftAsItWas) {
    StartSession();
    EXPECT_EQ(UseOfPath(path_), TerminalUse::OtherSession);
    HostSerialLine line(path_);
    line.Configure(LineSettings{.baud = 600});
    EXPECT_FALSE(line.Open());
    EXPECT_EQ(line.Failure(), path_ + ": a terminal in use by another session, not a serial line");
    termios now{};
    ASSERT_EQ(tcgetattr(master_, &now), 0);
    EXPECT_TRUE(SameModes(now, before_)) << "the terminal's modes or speed changed";
    line.SetModemOutputs({.dtr = true, .rts = true});
    line.Transmit('x', 0);
    EXPECT_EQ(ReadMaster(), "") << "nothing is written on it";
    // Not held: the session's own programs may still take it.
    const int other = OpenByName(path_);
    ASSERT_GE(other, 0);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);

    EndSession();
    EXPECT_TRUE(line.Open()) << line.Failure();
}

}  // namespace
}  // namespace etacs::platform
