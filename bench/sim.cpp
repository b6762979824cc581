// Thirty simulated days of the "devoted" profile, played by sparvo-sim's own simulation, in CPU
// seconds against the goal of 60.
#include <benchmark/benchmark.h>

#include <ctime>

#include "SimProfile.h"
#include "Simulation.h"

namespace {

constexpr int kDays = 30;
constexpr double kGoalCpuSeconds = 60;
constexpr double kStart = 1798761600;  // 2027-01-01T00:00:00Z

// CPU time of all the process's threads together; time spent asleep or waiting is not in it.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_DevotedMonth(benchmark::State& state) {
    for (auto _ : state) {
        const double before = cpuSeconds();
        std::string error;
        const auto run = Simulation(*SimProfile::named("devoted"), kDays, 1, kStart).run(error);
        const double spent = cpuSeconds() - before;
        if (!run)
            return state.SkipWithError(error.c_str());
        state.counters["cpu_seconds"] = spent;
        // Under 1 meets the goal: 30 CPU seconds give 0.5.
        state.counters["goal_60_ratio"] = spent / kGoalCpuSeconds;
        state.counters["visits"] = run->visits;
        state.counters["points"] = static_cast<double>(run->samples.back().points);
    }
}
// One iteration is one whole month, and the counters are set anew in each pass, so a single pass
// keeps them in line with the time reported.
BENCHMARK(BM_DevotedMonth)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
