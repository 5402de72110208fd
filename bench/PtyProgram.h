#pragma once
// The real etacs-service on a pseudo-terminal of the benchmark's own, as a
// terminal emulator would run it: 80x25, TERM=xterm-256color unless told
// another terminal, a UTF-8 locale, and a clean environment that puts the simulated telephone
// behind COM1 and nothing behind COM2, so no benchmark touches the machine's own ports. Nothing is
// ever answered: every byte the program writes is only read and kept.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace etacs::bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The terminal the program is told it runs on; inside tmux it writes for
// tmux, which takes the bytes the benchmark reads.
struct TerminalKind {
    std::string term = "xterm-256color";
    bool in_tmux = false;
};

class PtyProgram {
public:
    // Starts `binary` with `args` in an empty temporary folder (so no stray
    // save file or configuration changes what it draws). Throws
    // std::runtime_error when the pty or the process cannot be made.
    PtyProgram(const std::string& binary, const std::vector<std::string>& args,
               const TerminalKind& terminal = {});
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    pid_t Pid() const { return pid_; }
    // Taken just before the fork.
    Clock::time_point Started() const { return started_; }
    // When the last byte so far arrived.
    Clock::time_point LastByteAt() const { return last_byte_at_; }
    // Everything written so far.
    const std::string& Output() const { return output_; }

    // Reads until `text` is in what arrived from `from` on (an offset into
    // Output()), or `limit` has passed. False on the time limit or when the
    // program has gone.
    bool ReadUntilContains(std::string_view text, std::size_t from, milliseconds limit);
    // Reads until nothing has arrived for `quiet`, or `limit` has passed;
    // returns how many bytes arrived.
    std::size_t ReadUntilQuiet(milliseconds quiet, milliseconds limit);
    // Reads for `duration` whatever arrives; returns how many bytes.
    std::size_t ReadFor(milliseconds duration);

    void Type(std::string_view bytes);

    // Asks the program to end (Alt+X, its exit entry's shortcut), then
    // SIGTERM, then SIGKILL; returns its exit status, or -1 when a signal
    // ended it.
    int Stop();

private:
    // One poll and read, waiting at most until `deadline`; false once the
    // program has closed its side.
    bool ReadOnce(Clock::time_point deadline);

    int master_ = -1;
    pid_t pid_ = -1;
    bool running_ = false;
    bool hung_up_ = false;
    std::string folder_;
    std::string output_;
    Clock::time_point started_{};
    Clock::time_point last_byte_at_{};
};

// Output stops for this long once a screen is complete: the program draws
// a change in one go, and the simulated telephone's idle display is not
// shown outside test mode.
inline constexpr milliseconds kQuiet{300};
// Generous, for a slow or loaded machine: a figure, not a test.
inline constexpr milliseconds kLimit{10000};

// Waits for the editor's first page, complete: its title has arrived and
// then nothing for kQuiet. False when it does not come within kLimit.
bool WaitForFirstPage(PtyProgram& program);

// What a terminal would print of `bytes`: escape sequences and control
// codes left out.
std::string PrintedText(std::string_view bytes);

// The program built beside this benchmark, or argv[1] when one is given.
std::string ProgramPath(int argc, char** argv);

// "within budget" when the figure is under the budget, else "OVER BUDGET".
const char* Verdict(double figure, double budget);

}  // namespace etacs::bench
