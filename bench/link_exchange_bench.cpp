// The service exchanges the program runs - read, program, compare - over a
// pty, in real time, against etacs-phonesim: each one's time on the wire
// (until test mode's closing pause is over) beside the time its own waits
// and byte times need (the same exchange in virtual time against the
// simulated telephone in process, where nothing else costs time), whose
// goal is a ratio of 1.02 or less; and the time until its result shows,
// which no longer waits for the closing pause, beside the time on the wire,
// which is when the result showed before.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>

#include "PhoneRig.h"
#include "ServiceRig.h"
#include "platform/Clock.h"
#include "platform/HostSerialLine.h"
#include "sim/SimLine.h"

namespace {

using etacs::bench::ServiceRig;

struct Operation {
    const char* name;
    std::function<void(etacs::app::ServiceApp&)> run;
};

const std::array<Operation, 3> kOperations = {{
    {"read",
     [](etacs::app::ServiceApp& a) {
         a.ReadTelephone({etacs::data::CustomerArea, etacs::data::CountryArea});
     }},
    {"program",
     [](etacs::app::ServiceApp& a) {
         a.ProgramTelephone({etacs::data::CustomerArea, etacs::data::CountryArea});
     }},
    {"compare",
     [](etacs::app::ServiceApp& a) {
         a.CompareWithTelephone({etacs::data::CustomerArea, etacs::data::CountryArea});
     }},
}};

using Seconds = std::array<double, kOperations.size()>;
struct Times {
    Seconds wire{};    // until the closing pause is over
    Seconds result{};  // until the operation returned with its result shown
};

// The operations one after the other on a powered, idle telephone, each by
// now_s; false when one of them showed an error.
bool RunAll(ServiceRig& rig, const std::function<double()>& now_s, Times& took) {
    if (!rig.Opened()) return false;
    rig.Machine().Delay(500);
    for (std::size_t i = 0; i < kOperations.size(); ++i) {
        const double t0 = now_s();
        kOperations[i].run(rig.App());
        took.result[i] = now_s() - t0;
        rig.App().FinishPause();
        took.wire[i] = now_s() - t0;
        if (rig.SawError()) return false;
    }
    return true;
}

bool LowerBounds(Times& took) {
    etacs::platform::VirtualClock clock{10LL * 3600 * 1'000'000};
    etacs::sim::SimLine line;
    ServiceRig rig(clock, line);
    return RunAll(
        rig, [&] { return static_cast<double>(clock.NowUs()) / 1e6; }, took);
}

void BM_ServiceExchangesOverPty(benchmark::State& state) {
    Times lower;
    if (!LowerBounds(lower)) {
        state.SkipWithError("an exchange failed against the simulated telephone");
        return;
    }
    Times total;
    int runs = 0;
    for (auto _ : state) {
        etacs::support::PhonesimProcess sim(ETACS_PHONESIM);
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
        double sum = 0;
        for (std::size_t i = 0; i < kOperations.size(); ++i) {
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
        state.counters[name + "_lower_bound_s"] = lower.wire[i];
        state.counters[name + "_ratio"] = wire / lower.wire[i];
        state.counters[name + "_result_s"] = result;
        std::printf("%-8s over a pty: %.3f s on the wire, %.3f s lower bound, ratio %.3f; "
                    "result shown after %.3f s, %.2f of the time on the wire it waited for "
                    "before\n",
                    kOperations[i].name, wire, lower.wire[i], wire / lower.wire[i], result,
                    result / wire);
    }
}

BENCHMARK(BM_ServiceExchangesOverPty)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
