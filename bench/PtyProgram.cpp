#include "PtyProgram.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace etacs::bench {

namespace {

constexpr unsigned short kRows = 25;
constexpr unsigned short kColumns = 80;

[[noreturn]] void ExecProgram(const std::string& binary, const std::vector<std::string>& args,
                              const std::string& folder, const TerminalKind& terminal) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string path =
        std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "");
    const std::string home = "HOME=" + folder;
    const std::string term = "TERM=" + terminal.term;
    std::vector<const char*> env = {path.c_str(),     home.c_str(),     term.c_str(),
                                    "LANG=C.UTF-8",   "LC_ALL=C.UTF-8", "ETACS_COM1=sim",
                                    "ETACS_COM2=none"};
    // Only its presence counts; no tmux server is asked anything.
    if (terminal.in_tmux) env.push_back("TMUX=/tmp/etacs-bench-tmux,1,0");
    env.push_back(nullptr);
    execve(binary.c_str(), argv.data(), const_cast<char* const*>(env.data()));
    _exit(127);
}

// A job's folder: the program starts on the configuration the build ships.
std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "etacs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder");
    std::filesystem::copy_file(ETACS_SHIPPED_CONFIGURATION,
                               std::filesystem::path(pattern) / "TYPEQ7R2.CNF");
    return pattern;
}

}  // namespace

PtyProgram::PtyProgram(const std::string& binary, const std::vector<std::string>& args,
                       const TerminalKind& terminal)
    : folder_(MakeFolder()) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) ExecProgram(binary, args, folder_, terminal);
    running_ = true;
    last_byte_at_ = started_;
}

PtyProgram::~PtyProgram() {
    if (running_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool PtyProgram::ReadOnce(Clock::time_point deadline) {
    if (hung_up_) return false;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    pollfd fd{master_, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left > 0 ? left : 0));
    if (ready <= 0) return true;
    std::array<char, 65536> buf{};
    const ssize_t n = read(master_, buf.data(), buf.size());
    if (n > 0) {
        output_.append(buf.data(), static_cast<std::size_t>(n));
        last_byte_at_ = Clock::now();
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    // EIO: the slave's last holder has gone.
    hung_up_ = true;
    return false;
}

bool PtyProgram::ReadUntilContains(std::string_view text, std::size_t from, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        if (output_.size() > from && output_.find(text, from) != std::string::npos) return true;
        if (Clock::now() >= deadline || !ReadOnce(deadline)) return false;
    }
}

std::size_t PtyProgram::ReadUntilQuiet(milliseconds quiet, milliseconds limit) {
    const std::size_t before = output_.size();
    const auto deadline = Clock::now() + limit;
    auto quiet_from = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline || now - quiet_from >= quiet) break;
        const std::size_t had = output_.size();
        if (!ReadOnce(std::min(deadline, quiet_from + quiet))) break;
        if (output_.size() != had) quiet_from = Clock::now();
    }
    return output_.size() - before;
}

std::size_t PtyProgram::ReadFor(milliseconds duration) {
    const std::size_t before = output_.size();
    const auto deadline = Clock::now() + duration;
    while (Clock::now() < deadline && ReadOnce(deadline)) {
    }
    return output_.size() - before;
}

void PtyProgram::Type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("cannot write to the pty");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

int PtyProgram::Stop() {
    if (!running_) return -1;
    int status = 0;
    const auto wait_gone = [&](milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            // Keep reading so that the program never blocks on a full pty.
            ReadOnce(Clock::now() + milliseconds(10));
            if (waitpid(pid_, &status, WNOHANG) == pid_) return true;
        }
        return false;
    };
    Type("\x1bx");
    bool gone = wait_gone(milliseconds(2000));
    if (!gone) {
        kill(pid_, SIGTERM);
        gone = wait_gone(milliseconds(2000));
    }
    if (!gone) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    running_ = false;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitForFirstPage(PtyProgram& program) {
    if (!program.ReadUntilContains("CUSTOMER DATA", 0, kLimit)) return false;
    program.ReadUntilQuiet(kQuiet, kLimit);
    return true;
}

std::string PrintedText(std::string_view bytes) {
    std::string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            // CSI: parameter and intermediate bytes up to a final byte.
            i += 2;
            while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7e)) ++i;
            ++i;
        } else if (c == 0x1b) {
            // Two- and three-byte escapes (ESC ( B, ESC =, ESC 7).
            i += (i + 1 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')')) ? 3 : 2;
        } else if (c < 0x20 || c == 0x7f) {
            ++i;
        } else {
            text += bytes[i++];
        }
    }
    return text;
}

std::string ProgramPath(int argc, char** argv) {
    if (argc > 1) return argv[1];
    return ETACS_SERVICE;
}

const char* Verdict(double figure, double budget) {
    return figure < budget ? "within budget" : "OVER BUDGET";
}

}  // namespace etacs::bench
