// The service exchanges the program runs - read, program, compare - over a
// pty, in real time, against etacs-phonesim: each one's time on the wire
// (until test mode's closing pause is over) beside the time its own waits
// and byte times need (the same exchange in virtual time against the
// simulated telephone in process, where nothing else costs time), whose
// goal is a ratio of 1.02 or less; beside its physical floor (every byte
// of the exchange at the speed it went at, ten bits a byte, and the pauses
// the exchange must make, each named below), with the ratio of the time on
// the wire and of the time to the result to it; and the time until its
// result shows, which waits for none of leaving test mode (the settle
// waits, the end of block, the leave command, the closing pause), beside
// the time on the wire, which is when the result showed before. A read's
// time from F2 to its result has a budget of 2.5 s on the simulated
// telephone's timing; over it, the run fails. And, as etacs-phonesim sees it
// at the slave, how long after the command that leaves test mode (E0 63)
// the line was back at 600 baud, beside the 45 ticks (2.47 s) it must be.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PhoneRig.h"
#include "ServiceRig.h"
#include "platform/Clock.h"
#include "platform/HostSerialLine.h"
#include "sim/SimLine.h"

namespace {

using etacs::support::ServiceRig;

// 45 ticks of the BIOS clock.
constexpr double kRestAfterLeaveS = 45 / 18.2065;
// From F2 to the result of a read, over the pty.
constexpr double kReadResultBudgetS = 2.5;
// Set when a run went over a budget: the program's exit status says so.
bool over_budget = false;

struct Operation {
    const char* name;
    std::function<void(etacs::app::ServiceApp&)> run;
};

const std::array<Operation, 3> kOperations = {{
    {"read",
     [](etacs::app::ServiceApp& a) {
         a.ReadTelephone({etacs::defs::CustomerArea, etacs::defs::CountryArea});
     }},
    {"program",
     [](etacs::app::ServiceApp& a) {
         a.ProgramTelephone({etacs::defs::CustomerArea, etacs::defs::CountryArea});
     }},
    {"compare",
     [](etacs::app::ServiceApp& a) {
         a.CompareWithTelephone({etacs::defs::CustomerArea, etacs::defs::CountryArea});
     }},
}};

// The pauses an exchange must make, at their least: a wait of n ticks
// lasts at least n-1 tick periods.
constexpr double kTickS = 1 / 18.2065;
constexpr double kEntrySettleS = 8 * kTickS;       // 9 ticks once TEST INPUT shows
constexpr double kSpeedChangePausesS = 2 * 0.200;  // around the PC's speed change
constexpr double kLeaveSettlesS = 2 * 8 * kTickS;  // 9 ticks before and after 0xBD
constexpr double kClosingPauseS = 44 * kTickS;     // 45 ticks after the leave command

using Seconds = std::array<double, kOperations.size()>;

// The physical floor of each operation: on the wire, and to its result
// (everything before the end of block that begins leaving test mode).
struct Floors {
    Seconds wire{};
    Seconds result{};
};

// Every byte of one operation as the telephone heard or sent it, with the
// speed the telephone ran at then.
struct LineByte {
    bool from_pc;
    std::uint8_t byte;
    std::uint32_t baud;
};

Floors FloorOf(const std::array<std::vector<LineByte>, kOperations.size()>& bytes) {
    Floors floors;
    for (std::size_t op = 0; op < bytes.size(); ++op) {
        const std::vector<LineByte>& b = bytes[op];
        // The exchange runs from the first test-mode request to the leave
        // command; the leave begins with the PC's last end of block.
        std::size_t first = 0, leave = b.size(), last = b.size();
        while (first < b.size() && !(b[first].from_pc && b[first].byte == 0xDF)) ++first;
        for (std::size_t i = b.size(); i-- > first + 1;) {
            if (last == b.size() && b[i].from_pc && b[i].byte == 0x63 && b[i - 1].byte == 0xE0)
                last = i;
            if (last != b.size() && i < last && b[i].from_pc && b[i].byte == 0xBD) {
                leave = i;
                break;
            }
        }
        double wire = 0, result = 0;
        for (std::size_t i = first; i <= last && i < b.size(); ++i) {
            const double t = 10.0 / b[i].baud;
            wire += t;
            if (i < leave) result += t;
        }
        floors.result[op] = result + kEntrySettleS + kSpeedChangePausesS;
        floors.wire[op] =
            wire + kEntrySettleS + kSpeedChangePausesS + kLeaveSettlesS + kClosingPauseS;
    }
    return floors;
}
struct Times {
    Seconds wire{};    // until the closing pause is over
    Seconds result{};  // until the operation returned with its result shown
};

// The operations one after the other on a powered, idle telephone, each by
// now_s; false when one of them showed an error.
bool RunAll(ServiceRig& rig, const std::function<double()>& now_s, Times& took,
            const std::function<void(std::size_t)>& starting = {}) {
    if (!rig.Opened()) return false;
    rig.Machine().Delay(500);
    for (std::size_t i = 0; i < kOperations.size(); ++i) {
        if (starting) starting(i);
        const double t0 = now_s();
        kOperations[i].run(rig.App());
        took.result[i] = now_s() - t0;
        rig.App().FinishPause();
        took.wire[i] = now_s() - t0;
        if (rig.SawError()) return false;
    }
    return true;
}

// From etacs-phonesim's log: for each leave command (E0 63) sent while the
// line ran faster, the seconds until the slave was at 600 baud again; a
// negative value where it was never seen back.
std::vector<double> RestsAfterLeaving(const std::string& log_path) {
    std::ifstream log(log_path);
    std::vector<double> rests;
    std::string line, last_byte;
    std::uint32_t baud = 600;
    double left_ms = -1;
    while (std::getline(log, line)) {
        std::istringstream words(line);
        double ms = 0;
        std::string what, value;
        if (!(words >> ms >> what >> value)) continue;
        if (what == "speed") {
            if (left_ms >= 0) rests.push_back(value == "600" ? (ms - left_ms) / 1000 : -1);
            left_ms = -1;
            baud = static_cast<std::uint32_t>(std::stoul(value));
        } else if (what == "pc>") {
            if (value == "63" && last_byte == "E0" && baud != 600) left_ms = ms;
            last_byte = value;
        }
    }
    if (left_ms >= 0) rests.push_back(-1);
    return rests;
}

bool OwnSchedule(Times& took, Floors& floors) {
    etacs::platform::VirtualClock clock{10LL * 3600 * 1'000'000};
    etacs::sim::SimLine line;
    std::array<std::vector<LineByte>, kOperations.size()> bytes;
    std::size_t op = 0;
    line.Phone().SetTrace([&](bool from_pc, std::uint8_t byte, std::int64_t) {
        bytes[op].push_back({from_pc, byte, line.Phone().Baud()});
    });
    ServiceRig rig(clock, line);
    const bool ran = RunAll(
        rig, [&] { return static_cast<double>(clock.NowUs()) / 1e6; }, took,
        [&](std::size_t i) { op = i; });
    line.Phone().SetTrace(nullptr);
    floors = FloorOf(bytes);
    return ran;
}

void BM_ServiceExchangesOverPty(benchmark::State& state) {
    Times schedule;
    Floors floor;
    if (!OwnSchedule(schedule, floor)) {
        state.SkipWithError("an exchange failed against the simulated telephone");
        return;
    }
    Times total;
    Seconds rest_total{};
    Seconds rest_worst{};
    int runs = 0;
    const std::string log_path = "/tmp/link-exchange-bench-" + std::to_string(getpid()) + ".log";
    for (auto _ : state) {
        etacs::support::PhonesimProcess sim(ETACS_PHONESIM, {"--log", log_path});
        if (sim.SlavePath().empty()) {
            state.SkipWithError("etacs-phonesim did not start");
            return;
        }
        etacs::platform::RealClock clock;
        etacs::platform::HostSerialLine line(sim.SlavePath());
        ServiceRig rig(clock, line);
        Times took;
        const auto now_s = [] {
            return std::chrono::duration<double>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
        if (!RunAll(rig, now_s, took)) {
            state.SkipWithError("an exchange failed over the pty");
            return;
        }
        // etacs-phonesim looks at the slave's speed every few milliseconds:
        // the last return to 600 is in its log soon after the program set it.
        std::vector<double> rests = RestsAfterLeaving(log_path);
        for (int look = 0; look < 200 && (rests.empty() || rests.back() < 0); ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            rests = RestsAfterLeaving(log_path);
        }
        if (sim.Stop() != 0) {
            state.SkipWithError("etacs-phonesim did not end cleanly");
            return;
        }
        if (rests.size() != kOperations.size()) {
            state.SkipWithError("the log has not one leave command per operation");
            return;
        }
        double sum = 0;
        for (std::size_t i = 0; i < kOperations.size(); ++i) {
            if (rests[i] < 0) {
                state.SkipWithError("the line was not seen back at 600 baud after an exchange");
                return;
            }
            rest_total[i] += rests[i];
            rest_worst[i] = std::max(rest_worst[i], rests[i]);
            total.wire[i] += took.wire[i];
            total.result[i] += took.result[i];
            sum += took.wire[i];
        }
        state.SetIterationTime(sum);
        ++runs;
    }
    for (std::size_t i = 0; i < kOperations.size(); ++i) {
        const double wire = total.wire[i] / runs;
        const double result = total.result[i] / runs;
        const std::string name = kOperations[i].name;
        state.counters[name + "_wire_s"] = wire;
        state.counters[name + "_own_schedule_s"] = schedule.wire[i];
        state.counters[name + "_ratio"] = wire / schedule.wire[i];
        state.counters[name + "_result_s"] = result;
        state.counters[name + "_rest_after_leave_s"] = rest_total[i] / runs;
        state.counters[name + "_wire_floor_s"] = floor.wire[i];
        state.counters[name + "_result_floor_s"] = floor.result[i];
        std::printf(
            "%-8s over a pty: %.3f s on the wire, %.3f s its own schedule (ratio %.3f); "
            "result shown after %.3f s, %.2f of the time on the wire; back at 600 baud "
            "%.3f s after E0 63 (at most %.3f s; expected %.2f s)\n",
            kOperations[i].name, wire, schedule.wire[i], wire / schedule.wire[i], result,
            result / wire, rest_total[i] / runs, rest_worst[i], kRestAfterLeaveS);
        std::printf(
            "%-8s physical floor: %.3f s on the wire (ratio %.2f), %.3f s to the result "
            "(ratio %.2f)\n",
            kOperations[i].name, floor.wire[i], wire / floor.wire[i], floor.result[i],
            result / floor.result[i]);
    }
    std::remove(log_path.c_str());
    // The read is the first operation; its time to the result is from the
    // call F2 makes to the box closed with the image read.
    const double read_result = total.result[0] / runs;
    state.counters["read_f2_to_result_s"] = read_result;
    std::printf("read     from F2 to the result: %.3f s, budget %.1f s: %s\n", read_result,
                kReadResultBudgetS,
                read_result > kReadResultBudgetS ? "OVER BUDGET" : "within budget");
    if (read_result > kReadResultBudgetS) {
        over_budget = true;
        state.SkipWithError("a read's result came after its budget");
    }
}

BENCHMARK(BM_ServiceExchangesOverPty)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return over_budget ? 1 : 0;
}
