// etacs-phonesim itself, on its pty in real time. Every wait is bounded, and
// the bound is reached only when something is wrong.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/TraceReader.h"

namespace etacs {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
// Applies to each wait by itself: the path in Start, the bytes in Read and the message polled from
// the error file each get the full two seconds.
constexpr auto kLimit = std::chrono::milliseconds(2000);

// Runs the program as a child process. A test calls Start, then OpenSlave on the path it returns,
// then talks through slave_ and Read. pid_ and slave_ are -1 while there is nothing to clean up,
// so a test that has waited for the child itself must set pid_ back to -1.
class PhonesimPty : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so no child outlives its test. The check on pid_ matters:
    // kill with -1 would signal every process the user may signal.
    void TearDown() override {
        if (slave_ >= 0) close(slave_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove(log_);
        std::filesystem::remove(err_);
        std::filesystem::remove(trace_);
    }

    // Starts the program and returns the slave path it prints.
    std::string Start(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return {};
        pid_ = fork();
        if (pid_ == 0) {
            // Standard error goes to a file of its own, so the tests can compare messages and the
            // pipe carries only the slave path.
            const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) dup2(err, STDERR_FILENO);
            dup2(out[1], STDOUT_FILENO);
            // The copy on standard output is enough. With the originals closed, the pipe ends when
            // the program does.
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>(ETACS_PHONESIM)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(ETACS_PHONESIM, argv.data());
            // Reached only if execv fails. _exit skips the exit handlers and output buffers copied
            // from the test process, which would otherwise run or print twice.
            _exit(127);
        }
        // While the parent held this end open, a program that quits without printing would never
        // give an end of file, and Start would wait out its limit.
        close(out[1]);
        std::string line;
        const auto deadline = Clock::now() + kLimit;
        char c = 0;
        while (Clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            // Waits in short slices so that the deadline is looked at again even when nothing
            // comes.
            if (poll(&p, 1, 100) <= 0) continue;
            // Byte by byte up to the newline or the end of the pipe. A program that ends without a
            // word therefore gives an empty string, which the refusal tests expect.
            if (read(out[0], &c, 1) != 1 || c == '\n') break;
            line.push_back(c);
        }
        close(out[0]);
        return line;
    }

    // Reads until count bytes have come; the time the first and last came.
    Bytes Read(std::size_t count, Clock::time_point* first = nullptr,
               Clock::time_point* last = nullptr) {
        // May return fewer bytes when the limit runs out, or more than count, as up to 64 are
        // taken at once; callers compare the whole result and so notice both.
        Bytes got;
        const auto deadline = Clock::now() + kLimit;
        while (got.size() < count && Clock::now() < deadline) {
            pollfd p{slave_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            std::uint8_t buf[64];
            const ssize_t n = read(slave_, buf, sizeof buf);
            if (n <= 0) continue;
            if (got.empty() && first) *first = Clock::now();
            got.insert(got.end(), buf, buf + n);
            if (last) *last = Clock::now();
        }
        return got;
    }

    // Opens the slave raw at 600 baud, as a program would.
    void OpenSlave(const std::string& path) {
        // O_NOCTTY keeps the pty from becoming the test's controlling terminal, and O_NONBLOCK
        // keeps read from hanging if poll woke it for nothing.
        slave_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(slave_, 0) << path;
        termios t{};
        ASSERT_EQ(tcgetattr(slave_, &t), 0);
        // Without raw mode the terminal would hold input back until a newline, echo it and
        // translate some bytes.
        cfmakeraw(&t);
        cfsetispeed(&t, B600);
        cfsetospeed(&t, B600);
        ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
    }
    // Lets go of the slave and waits for the program's exit status.
    int LetGoAndWait() {
        // Closing the slave is what tells the program to end, so it comes before the wait. Returns
        // -1 if a signal ended the program.
        close(slave_);
        slave_ = -1;
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int pid_ = -1;
    int slave_ = -1;
    std::string Own(const char* what) const {
        // Process id and test name keep tests running side by side out of each other's files. The
        // members below call this while the fixture is being built, when the current test is
        // already known.
        return (std::filesystem::temp_directory_path() /
                ("phonesim-test-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + what))
            .string();
    }
    std::string log_ = Own(".log");
    std::string err_ = Own(".err");
    std::string trace_ = Own(".trace");
};

TEST_F(PhonesimPty, AnswersAProgramOnTheSlaveInRealTime) {
    const std::string path = Start({"--log", log_});
    ASSERT_FALSE(path.empty()) << "no slave path printed";
    OpenSlave(path);

    Clock::time_point first, last;
    const Bytes display = Read(15, &first, &last);
    ASSERT_EQ(display.size(), 15u);
    EXPECT_EQ(display.front(), 0x44);
    // Fifteen characters at 600 baud: the last comes 14 character times
    // after the first, never sooner.
    EXPECT_GE(last - first, std::chrono::milliseconds(14 * 16 + 3));

    const std::uint8_t entry[] = {0xDF, 0xDF, 0xDF};
    ASSERT_EQ(write(slave_, entry, sizeof entry), 3);
    EXPECT_EQ(Read(11), (Bytes{0x31, 0x24, 0x15, 0x23, 0x24, 0x10, 0x19, 0x1E, 0x20, 0x25, 0x24}));

    ASSERT_EQ(kill(pid_, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Read only after the program has ended, so that the log is complete.
    const std::string text = Text(log_);
    EXPECT_EQ(text.rfind("# etacs trace 1, started ", 0), 0u) << text;
    EXPECT_NE(text.find(" open " + path + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" speed 600\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" pc> DF\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" <ph 31\n"), std::string::npos) << text;
}

// What the program sends is compared with the trace; the telephone's bytes
// come at their distance from the program's, never sooner.
constexpr const char* kTrace =
    "# etacs trace 1, started 2026-12-31T14:02:11Z by test\n"
    "0.000 open /dev/pts/9\n"
    "0.000 speed 600\n"
    "50.000 <ph 44\n"
    "100.000 pc> DF\n"
    "100.500 pc> DF\n"
    "300.500 <ph 31\n"
    "317.167 <ph 24\n"
    "400.000 close\n";

TEST_F(PhonesimPty, ReplaysATraceAndEndsWhenTheProgramLetsGoAfterIt) {
    // The temporary stream closes at the end of the statement, so the trace is on disk before the
    // program starts.
    std::ofstream(trace_) << kTrace;
    const std::string path = Start({"--replay", trace_, "--log", log_});
    ASSERT_FALSE(path.empty()) << Text(err_);
    // Taken before the open, so the time measured can only be longer than the replay's own 50 ms
    // and a correct replay cannot fail the check.
    const Clock::time_point opened = Clock::now();
    OpenSlave(path);
    EXPECT_EQ(Read(1), Bytes{0x44});
    EXPECT_GE(Clock::now() - opened, std::chrono::milliseconds(50));
    const std::uint8_t entry[] = {0xDF, 0xDF};
    ASSERT_EQ(write(slave_, entry, sizeof entry), 2);
    EXPECT_EQ(Read(2), (Bytes{0x31, 0x24}));
    EXPECT_EQ(LetGoAndWait(), 0) << Text(err_);
    EXPECT_EQ(Text(err_), "etacs-phonesim: the program sent what " + trace_ +
                              " has: 2 bytes, and was sent 3 in 1 session\n");

    // At the far end, in the replay's own log: each answer no sooner after
    // what it answers than in the trace.
    const platform::ParsedTrace log = platform::ReadTraceFile(log_);
    ASSERT_EQ(log.error, "");
    std::int64_t open_us = -1, pc_us = -1;
    std::vector<std::int64_t> distances;
    for (const platform::TraceEvent& e : log.events) {
        using K = platform::TraceEventKind;
        if (e.kind == K::Open) open_us = e.at_us;
        if (e.kind == K::FromPc) pc_us = e.at_us;
        // Measured from the last byte of the PC, or from the open while there is none. In kTrace,
        // 44 comes 50 ms after the open, 31 comes 300.5 - 100.5 = 200 ms after the second DF, and
        // 24 comes 317.167 - 100.5 = 216.667 ms after it.
        if (e.kind == K::FromPhone) distances.push_back(e.at_us - (pc_us >= 0 ? pc_us : open_us));
    }
    ASSERT_EQ(distances.size(), 3u);
    EXPECT_GE(distances[0], 50'000);
    EXPECT_GE(distances[1], 200'000);
    EXPECT_GE(distances[2], 216'667);
    EXPECT_EQ(log.events.back().kind, platform::TraceEventKind::Close);
}

TEST_F(PhonesimPty, SaysWhereAProgramPartsFromTheTraceAndEndsWithStatus1) {
    std::ofstream(trace_) << kTrace;
    const std::string path = Start({"--replay=" + trace_});
    ASSERT_FALSE(path.empty()) << Text(err_);
    OpenSlave(path);
    EXPECT_EQ(Read(1), Bytes{0x44});
    // The first byte matches; the second differs from the DF on the trace's sixth line, counting
    // the heading as the first.
    const std::uint8_t entry[] = {0xDF, 0xDE};
    ASSERT_EQ(write(slave_, entry, sizeof entry), 2);
    const std::string said = "where the trace has DF at 100.500 ms (line 6 of " + trace_ + ")\n";
    const auto deadline = Clock::now() + kLimit;
    // The message is awaited while the slave is still open, which shows that it comes at the
    // mismatch and not only at the end.
    while (Text(err_).find(said) == std::string::npos && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Text(err_).rfind("etacs-phonesim: the program sent DE at ", 0), 0u) << Text(err_);
    EXPECT_NE(Text(err_).find(said), std::string::npos) << Text(err_);
    EXPECT_EQ(LetGoAndWait(), 1);
}

TEST_F(PhonesimPty, ATraceThatCannotBeReadIsRefusedBeforeAnyPty) {
    std::ofstream(trace_) << "0 open x\n1 pc> DF\n2 pc> twice\n";
    // An empty path means that the program ended without offering a pty. The third line is at
    // fault, as "twice" is not a byte in hex.
    EXPECT_EQ(Start({"--replay", trace_}), "");
    int status = 0;
    ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Text(err_),
              "etacs-phonesim: " + trace_ + ", line 3: not an event of the trace: 2 pc> twice\n");
}

TEST_F(PhonesimPty, AnUnknownSwitchEndsWithStatus2) {
    EXPECT_EQ(Start({"--no-such-switch"}), "");
    int status = 0;
    ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    ASSERT_TRUE(WIFEXITED(status));
    // A wrong command line gives 2, unlike the 1 for an unreadable trace or a replay that went
    // differently.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace etacs
