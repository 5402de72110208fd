// The whole program left alone in the editor, first with the simulated
// telephone built in on COM1, then with etacs-phonesim on a pty behind
// COM1, each sending its idle display: the CPU it takes over ten seconds of
// wall time, as a share of one core, and how often it wakes up (from
// /proc). A laptop on battery in the workshop runs it for hours; the budget
// is 0.03 % of a core and 2 wake-ups a second. Beside each figure, measured
// over the same seconds, stands an anchor: a serial terminal program idle on
// another etacs-phonesim's pty (picocom where it is installed, else cat
// reading the pty), which wakes for the telephone's display and nothing else.
//
// Usage: program_idle_bench [BINARY]   (exits 0 whatever the figure)

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "PhoneRig.h"
#include "PtyProgram.h"

namespace {

using etacs::bench::Clock;
using etacs::bench::PtyProgram;
using etacs::support::PhonesimProcess;

constexpr const char* kName = "program_idle_bench";
constexpr double kBudgetPercent = 0.03;
constexpr double kBudgetWakeUps = 2.0;
constexpr std::chrono::seconds kIdle{10};

// utime + stime of `pid` in clock ticks, or -1 when it cannot be read.
long long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // The command name is in parentheses and may hold spaces; the fields
    // after it are counted from the closing one. utime and stime are the
    // 14th and 15th fields, the 12th and 13th after the name.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    long long utime = -1, stime = -1;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// Nanoseconds `pid` has spent on a CPU, from the scheduler's own account,
// or -1 where the kernel keeps none. Finer than the clock ticks above,
// which only tell 0.1 % steps apart over ten seconds.
long long OnCpuNs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    return stat >> ns ? ns : -1;
}

// The voluntary context switches of `pid`: each sleep that ends is one, so
// over a quiet stretch they count the wake-ups (being put off a busy CPU is
// not). -1 when they cannot be read.
long long WakeUps(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    constexpr std::string_view kKey = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(kKey, 0) == 0) return std::stoll(line.substr(kKey.size()));
    return -1;
}

// What a process has used so far; each field -1 where /proc does not say.
struct Usage {
    long long cpu_ticks = -1;
    long long on_cpu_ns = -1;
    long long wake_ups = -1;
};

Usage UsageOf(pid_t pid) {
    return {CpuTicks(pid), OnCpuNs(pid), WakeUps(pid)};
}

// One process's figures over a stretch of wall time; negative where unknown.
struct Figures {
    double cpu_percent = -1;  // by the scheduler's account where there is one
    bool by_scheduler = false;
    double cpu_s_by_ticks = -1;
    double wake_ups = -1;  // a second
};

Figures Between(const Usage& before, const Usage& after, double wall_s) {
    Figures f;
    if (before.cpu_ticks >= 0 && after.cpu_ticks >= 0)
        f.cpu_s_by_ticks = static_cast<double>(after.cpu_ticks - before.cpu_ticks) /
                           static_cast<double>(sysconf(_SC_CLK_TCK));
    if (before.on_cpu_ns >= 0 && after.on_cpu_ns >= 0) {
        f.by_scheduler = true;
        f.cpu_percent =
            100.0 * static_cast<double>(after.on_cpu_ns - before.on_cpu_ns) / 1e9 / wall_s;
    } else if (f.cpu_s_by_ticks >= 0) {
        f.cpu_percent = 100.0 * f.cpu_s_by_ticks / wall_s;
    }
    if (before.wake_ups >= 0 && after.wake_ups >= 0)
        f.wake_ups = static_cast<double>(after.wake_ups - before.wake_ups) / wall_s;
    return f;
}

// Where the program `name` is found on PATH, or empty.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// A serial terminal program idle on a pty of its own etacs-phonesim.
class Anchor {
public:
    explicit Anchor(const std::string& picocom) : sim_(ETACS_PHONESIM) {
        if (sim_.SlavePath().empty()) return;
        if (!picocom.empty()) {
            label_ = "picocom on an etacs-phonesim pty";
            program_ = std::make_unique<PtyProgram>(
                picocom, std::vector<std::string>{"-q", "-b", "600", sim_.SlavePath()});
        } else if (const std::string cat = FindOnPath("cat"); !cat.empty()) {
            label_ = "cat on an etacs-phonesim pty (picocom is not installed)";
            program_ =
                std::make_unique<PtyProgram>(cat, std::vector<std::string>{sim_.SlavePath()});
        } else {
            return;
        }
        // Its start over before the measurement begins.
        program_->ReadUntilQuiet(etacs::bench::milliseconds(500), etacs::bench::milliseconds(3000));
    }
    bool Running() const { return program_ != nullptr; }
    pid_t Pid() const { return program_->Pid(); }
    const std::string& Label() const { return label_; }

private:
    PhonesimProcess sim_;
    std::unique_ptr<PtyProgram> program_;
    std::string label_;
};

std::string Ratio(double figure, double anchor) {
    if (figure < 0 || anchor <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", figure / anchor);
    return text;
}

void Print(const char* line, const Figures& program, const Figures& anchor,
           const std::string& anchor_label, double wall_s) {
    std::printf("%s: idle in the editor, %s; anchor in the same %.1f s: %s\n", kName, line, wall_s,
                anchor_label.c_str());
    if (program.wake_ups >= 0)
        std::printf("%s:   wake-ups: %.1f a second, budget %.0f (anchor %.1f, ratio %s): %s\n",
                    kName, program.wake_ups, kBudgetWakeUps, anchor.wake_ups,
                    Ratio(program.wake_ups, anchor.wake_ups).c_str(),
                    etacs::bench::Verdict(program.wake_ups, kBudgetWakeUps));
    else
        std::printf("%s:   cannot read the program's wake-ups from /proc\n", kName);
    if (program.cpu_percent >= 0)
        std::printf(
            "%s:   CPU: %.3f %% of one core%s, budget %.2f %% (anchor %.3f %%, ratio %s; "
            "in clock ticks %.2f s): %s\n",
            kName, program.cpu_percent, program.by_scheduler ? " by the scheduler's account" : "",
            kBudgetPercent, anchor.cpu_percent,
            Ratio(program.cpu_percent, anchor.cpu_percent).c_str(), program.cpu_s_by_ticks,
            etacs::bench::Verdict(program.cpu_percent, kBudgetPercent));
    else
        std::printf("%s:   cannot read the program's CPU time from /proc\n", kName);
}

void Run(const std::string& binary, const char* line, const std::vector<std::string>& args,
         const std::string& picocom) {
    PtyProgram program(binary, args);
    if (!etacs::bench::WaitForFirstPage(program)) {
        std::printf("%s: the editor's first page did not appear\n", kName);
        return;
    }
    // Left alone: what the start still had to do (the last of the screen,
    // the port given back) is over before the measurement begins.
    program.ReadUntilQuiet(etacs::bench::milliseconds(500), etacs::bench::milliseconds(3000));
    const Anchor anchor(picocom);
    if (!anchor.Running()) {
        std::printf(
            "%s: no anchor: etacs-phonesim did not start, or neither picocom nor cat "
            "is on PATH\n",
            kName);
        return;
    }
    const Usage program_before = UsageOf(program.Pid());
    const Usage anchor_before = UsageOf(anchor.Pid());
    const auto wall_before = Clock::now();
    // Read all along, as a terminal would, so the program never waits on
    // a full pty. The anchor writes a few bytes in all: its pty holds them.
    const std::size_t bytes =
        program.ReadFor(std::chrono::duration_cast<std::chrono::milliseconds>(kIdle));
    const Usage program_after = UsageOf(program.Pid());
    const Usage anchor_after = UsageOf(anchor.Pid());
    const double wall_s = std::chrono::duration<double>(Clock::now() - wall_before).count();
    Print(line, Between(program_before, program_after, wall_s),
          Between(anchor_before, anchor_after, wall_s), anchor.Label(), wall_s);
    std::printf("%s:   written to the terminal while idle: %zu bytes\n", kName, bytes);
    program.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string binary = etacs::bench::ProgramPath(argc, argv);
        const std::string picocom = FindOnPath("picocom");
        Run(binary, "the built-in telephone", {"/c1"}, picocom);
        PhonesimProcess sim(ETACS_PHONESIM);
        if (sim.SlavePath().empty()) {
            std::printf("%s: etacs-phonesim did not start\n", kName);
            return 0;
        }
        Run(binary, "etacs-phonesim on a pty", {"/c1", "--com1=" + sim.SlavePath()}, picocom);
    } catch (const std::exception& e) {
        std::printf("%s: %s\n", kName, e.what());
    }
    return 0;
}
