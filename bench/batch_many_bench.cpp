// Eight telephones at once: one batch read alone, then eight batch reads
// started together, each on a pty of its own against an etacs-phonesim of
// its own, all in one working folder, each saving to a file of its own.
// Prints each run's time, the worst ratio to the run alone (budget 1.05)
// and the CPU of all eight together as a share of one core (budget 5 %),
// from the kernel's account of the children (wait4). Exits 1 over either
// budget, 2 when a run fails.
//
// Usage: batch_many_bench [SERVICE [PHONESIM]]

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kName = "batch_many_bench";
constexpr int kRuns = 8;
constexpr double kRatioBudget = 1.05;
constexpr double kCpuBudgetPercent = 5.0;

// An etacs-phonesim on its own pty, stopped with its object.
class Telephone {
public:
    explicit Telephone(const std::string& phonesim) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(phonesim.c_str()), nullptr};
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // The first line is the pty's path.
        char c = 0;
        while (pid_ > 0 && read(out[0], &c, 1) == 1 && c != '\n') pty_.push_back(c);
        out_ = out[0];
    }
    ~Telephone() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    Telephone(const Telephone&) = delete;
    Telephone& operator=(const Telephone&) = delete;
    const std::string& Pty() const { return pty_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pty_;
};

struct Run {
    pid_t pid = -1;
    Clock::time_point start;
    double seconds = 0;
    double cpu_seconds = 0;
    int status = -1;
};

pid_t Spawn(const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / (args.back() + ".err")).c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Starts every run at once, then waits for all; each one's time ends when
// the kernel reports it gone.
void RunAll(std::vector<Run>& runs, const std::vector<std::vector<std::string>>& commands,
            const fs::path& folder) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].start = Clock::now();
        runs[i].pid = Spawn(commands[i], folder);
    }
    for (std::size_t left = runs.size(); left > 0;) {
        int status = 0;
        rusage usage{};
        const pid_t pid = wait4(-1, &status, 0, &usage);
        if (pid < 0) break;
        for (Run& run : runs) {
            if (run.pid != pid) continue;
            run.seconds = std::chrono::duration<double>(Clock::now() - run.start).count();
            run.cpu_seconds =
                static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            --left;
        }
    }
}

std::vector<std::string> ReadCommand(const std::string& service, const std::string& pty, int n) {
    return {service, "--com1=" + pty, "--read", "READ" + std::to_string(n) + ".SAV"};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string service = argc > 1 ? argv[1] : ETACS_SERVICE;
    const std::string phonesim = argc > 2 ? argv[2] : ETACS_PHONESIM;
    const fs::path folder = fs::temp_directory_path() / ("batch-many-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char* name : {"TYPEQ7R2.MNU", "TYPEQ7R2.EDT"})
        fs::copy_file(fs::path(ETACS_DATA) / name, folder / name,
                      fs::copy_options::overwrite_existing);
    std::vector<std::unique_ptr<Telephone>> phones;
    for (int i = 0; i < kRuns; ++i) phones.push_back(std::make_unique<Telephone>(phonesim));
    for (const auto& phone : phones)
        if (phone->Pty().empty()) {
            std::printf("%s: etacs-phonesim gave no pty\n", kName);
            return 2;
        }

    std::vector<Run> alone(1);
    RunAll(alone, {ReadCommand(service, phones[0]->Pty(), 0)}, folder);
    std::vector<Run> together(kRuns);
    std::vector<std::vector<std::string>> commands;
    for (int i = 0; i < kRuns; ++i)
        commands.push_back(ReadCommand(service, phones[static_cast<std::size_t>(i)]->Pty(), i + 1));
    const Clock::time_point all_start = Clock::now();
    RunAll(together, commands, folder);
    const double all_seconds = std::chrono::duration<double>(Clock::now() - all_start).count();

    bool failed = alone[0].status != 0;
    std::printf("%s: one read alone: %.3f s (status %d)\n", kName, alone[0].seconds,
                alone[0].status);
    double worst = 0;
    double cpu = 0;
    for (std::size_t i = 0; i < together.size(); ++i) {
        const Run& run = together[i];
        failed |= run.status != 0;
        worst = std::max(worst, run.seconds / alone[0].seconds);
        cpu += run.cpu_seconds;
        std::printf("%s: read %zu of %d at once: %.3f s, %.3f s of CPU (status %d)\n", kName, i + 1,
                    kRuns, run.seconds, run.cpu_seconds, run.status);
    }
    const double cpu_percent = 100.0 * cpu / all_seconds;
    const bool ratio_ok = worst <= kRatioBudget;
    const bool cpu_ok = cpu_percent < kCpuBudgetPercent;
    std::printf("%s: worst ratio to the read alone: %.3f (budget %.2f): %s\n", kName, worst,
                kRatioBudget, ratio_ok ? "within budget" : "OVER BUDGET");
    std::printf("%s: CPU of all %d together: %.2f %% of a core (budget %.0f %%): %s\n", kName,
                kRuns, cpu_percent, kCpuBudgetPercent, cpu_ok ? "within budget" : "OVER BUDGET");
    phones.clear();
    fs::remove_all(folder);
    if (failed) {
        std::printf("%s: a read failed\n", kName);
        return 2;
    }
    return ratio_ok && cpu_ok ? 0 : 1;
}
