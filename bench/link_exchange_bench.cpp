// A full read exchange with the telephone over a pty, in real time, against
// etacs-phonesim: its wall time beside the time the exchange's own waits
// and byte times need (the same exchange in virtual time against the
// simulated telephone in process, where nothing else costs time).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "PhoneRig.h"
#include "platform/Clock.h"
#include "platform/HostSerialLine.h"
#include "sim/SimLine.h"

namespace {

using etacs::support::PhoneRig;
using etacs::support::ReadExchange;
using etacs::support::RunReadExchange;

bool Complete(const ReadExchange& r) {
    return r.entered && r.type == 8 && r.speed_changed && r.customer_result == 0 &&
           r.country_result == 0;
}

double LowerBoundSeconds() {
    etacs::platform::VirtualClock clock{10LL * 3600 * 1'000'000};
    etacs::sim::SimLine line;
    PhoneRig rig(clock, line);
    // As in the real run: the telephone is powered and idle first.
    rig.Machine().Delay(500);
    const std::int64_t start = clock.NowUs();
    const ReadExchange r = RunReadExchange(rig.Phone());
    if (!Complete(r)) return -1;
    return static_cast<double>(clock.NowUs() - start) / 1e6;
}

void BM_ReadExchangeOverPty(benchmark::State& state) {
    const double lower_s = LowerBoundSeconds();
    if (lower_s < 0) {
        state.SkipWithError("the exchange failed against the simulated telephone");
        return;
    }
    double total_s = 0;
    int runs = 0;
    for (auto _ : state) {
        etacs::support::PhonesimProcess sim(ETACS_PHONESIM);
        if (sim.SlavePath().empty()) {
            state.SkipWithError("etacs-phonesim did not start");
            return;
        }
        etacs::platform::RealClock clock;
        etacs::platform::HostSerialLine line(sim.SlavePath());
        PhoneRig rig(clock, line);
        rig.Machine().Delay(500);
        const auto t0 = std::chrono::steady_clock::now();
        const ReadExchange r = RunReadExchange(rig.Phone());
        const double wall_s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!Complete(r)) {
            state.SkipWithError("the exchange failed over the pty");
            return;
        }
        state.SetIterationTime(wall_s);
        total_s += wall_s;
        ++runs;
    }
    const double wall_s = total_s / runs;
    state.counters["wall_s"] = wall_s;
    state.counters["lower_bound_s"] = lower_s;
    state.counters["ratio"] = wall_s / lower_s;
    std::printf("read exchange over a pty: %.3f s wall, %.3f s lower bound, ratio %.3f\n", wall_s,
                lower_s, wall_s / lower_s);
}

BENCHMARK(BM_ReadExchangeOverPty)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
