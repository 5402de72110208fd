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
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
constexpr auto kLimit = std::chrono::milliseconds(2000);

class PhonesimPty : public ::testing::Test {
protected:
    void TearDown() override {
        if (slave_ >= 0) close(slave_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove(log_);
    }

    // Starts the program and returns the slave path it prints.
    std::string Start(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return {};
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv{const_cast<char*>(ETACS_PHONESIM)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(ETACS_PHONESIM, argv.data());
            _exit(127);
        }
        close(out[1]);
        std::string line;
        const auto deadline = Clock::now() + kLimit;
        char c = 0;
        while (Clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            if (read(out[0], &c, 1) != 1 || c == '\n') break;
            line.push_back(c);
        }
        close(out[0]);
        return line;
    }

    // Reads until count bytes have come; the time the first and last came.
    Bytes Read(std::size_t count, Clock::time_point* first = nullptr,
               Clock::time_point* last = nullptr) {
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

    int pid_ = -1;
    int slave_ = -1;
    std::string log_ = (std::filesystem::temp_directory_path() /
                        ("phonesim-test-" + std::to_string(getpid()) + ".log"))
                           .string();
};

TEST_F(PhonesimPty, AnswersAProgramOnTheSlaveInRealTime) {
    const std::string path = Start({"--log", log_});
    ASSERT_FALSE(path.empty()) << "no slave path printed";
    slave_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(slave_, 0) << path;
    termios t{};
    ASSERT_EQ(tcgetattr(slave_, &t), 0);
    cfmakeraw(&t);
    cfsetispeed(&t, B600);
    cfsetospeed(&t, B600);
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);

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

    std::ifstream log(log_);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find(" pc> DF\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(" <ph 31\n"), std::string::npos) << text.str();
}

TEST_F(PhonesimPty, AnUnknownSwitchEndsWithStatus2) {
    EXPECT_EQ(Start({"--no-such-switch"}), "");
    int status = 0;
    ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
