// The "devoted" profile played by sparvo-sim's own simulation for 10, 30 and 90 days: CPU seconds
// in all and per simulated day, so that a cost growing with the save shows; the month against its
// goal of 15 CPU seconds.
#include <benchmark/benchmark.h>

#include <ctime>

#include "SimProfile.h"
#include "Simulation.h"

namespace {

constexpr int kGoalDays = 30;
constexpr double kGoalCpuSeconds = 15;
constexpr double kStart = 1798761600;  // 2027-01-01T00:00:00Z

// CPU time of all the process's threads together; time spent asleep or waiting is not in it.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_Devoted(benchmark::State& state) {
    const int days = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double before = cpuSeconds();
        std::string error;
        const auto run = Simulation(*SimProfile::named("devoted"), days, 1, kStart).run(error);
        const double spent = cpuSeconds() - before;
        if (!run)
            return state.SkipWithError(error.c_str());
        state.counters["cpu_seconds"] = spent;
        state.counters["cpu_seconds_per_day"] = spent / days;
        if (days == kGoalDays)
            state.counters["goal_15s_ratio"] = spent / kGoalCpuSeconds;
        state.counters["visits"] = run->visits;
        state.counters["points"] = static_cast<double>(run->samples.back().points);
    }
}
BENCHMARK(BM_Devoted)
    ->ArgName("days")
    ->Arg(10)
    ->Arg(kGoalDays)
    ->Arg(90)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
