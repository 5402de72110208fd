// The whole program left alone in the editor, first with the simulated
// telephone built in on COM1, then with etacs-phonesim on a pty behind
// COM1, each sending its idle display: the CPU it takes over ten seconds of
// wall time, as a share of one core, and how often it wakes up (from
// /proc). A laptop on battery in the workshop runs it for
// hours; the budget is 0.3 % of a core and 20 wake-ups a second.
//
// Usage: program_idle_bench [BINARY]   (exits 0 whatever the figure)

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "PhoneRig.h"
#include "PtyProgram.h"

namespace {

using etacs::bench::Clock;
using etacs::bench::PtyProgram;

constexpr const char* kName = "program_idle_bench";
constexpr double kBudgetPercent = 0.3;
constexpr double kBudgetWakeUps = 20.0;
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

void Run(const std::string& binary, const char* line, const std::vector<std::string>& args) {
    PtyProgram program(binary, args);
    if (!etacs::bench::WaitForFirstPage(program)) {
        std::printf("%s: the editor's first page did not appear\n", kName);
        return;
    }
    // Left alone: what the start still had to do (the last of the screen,
    // the port given back) is over before the measurement begins.
    program.ReadUntilQuiet(etacs::bench::milliseconds(500), etacs::bench::milliseconds(3000));
    const long long ticks_before = CpuTicks(program.Pid());
    const long long ns_before = OnCpuNs(program.Pid());
    const long long switches_before = WakeUps(program.Pid());
    const auto wall_before = Clock::now();
    // Read all along, as a terminal would, so the program never waits on
    // a full pty.
    const std::size_t bytes =
        program.ReadFor(std::chrono::duration_cast<std::chrono::milliseconds>(kIdle));
    const long long ticks_after = CpuTicks(program.Pid());
    const long long ns_after = OnCpuNs(program.Pid());
    const long long switches_after = WakeUps(program.Pid());
    const double wall_s = std::chrono::duration<double>(Clock::now() - wall_before).count();
    if (ticks_before < 0 || ticks_after < 0) {
        std::printf("%s: cannot read the program's CPU time from /proc\n", kName);
        return;
    }
    const double cpu_s =
        static_cast<double>(ticks_after - ticks_before) / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double percent = 100.0 * cpu_s / wall_s;
    std::printf(
        "%s: idle in the editor, %s: %.2f %% of one core "
        "(%.2f s CPU in %.1f s), budget %.1f %%: %s\n",
        kName, line, percent, cpu_s, wall_s, kBudgetPercent,
        etacs::bench::Verdict(percent, kBudgetPercent));
    if (ns_before >= 0 && ns_after >= 0) {
        const double sched_percent =
            100.0 * static_cast<double>(ns_after - ns_before) / 1e9 / wall_s;
        std::printf(
            "%s: the same by the scheduler's account: %.3f %% of one core, budget %.1f %%: "
            "%s\n",
            kName, sched_percent, kBudgetPercent,
            etacs::bench::Verdict(sched_percent, kBudgetPercent));
    }
    if (switches_before >= 0 && switches_after >= 0) {
        const double wake_ups = static_cast<double>(switches_after - switches_before) / wall_s;
        std::printf("%s: wake-ups: %.1f a second, budget %.0f: %s\n", kName, wake_ups,
                    kBudgetWakeUps, etacs::bench::Verdict(wake_ups, kBudgetWakeUps));
    }
    std::printf("%s: written to the terminal while idle: %zu bytes in %.1f s\n", kName, bytes,
                wall_s);
    program.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string binary = etacs::bench::ProgramPath(argc, argv);
        Run(binary, "the built-in telephone", {"/c1"});
        etacs::support::PhonesimProcess sim(ETACS_PHONESIM);
        if (sim.SlavePath().empty()) {
            std::printf("%s: etacs-phonesim did not start\n", kName);
            return 0;
        }
        Run(binary, "etacs-phonesim on a pty", {"/c1", "--com1=" + sim.SlavePath()});
    } catch (const std::exception& e) {
        std::printf("%s: %s\n", kName, e.what());
    }
    return 0;
}
