// One frame of the room with 1, 12, 100 and 1,000 items: the update in frames per CPU second
// against the goal of 240, and the drawing to pixels by the software renderer against the floor
// of the same run, copying as many pixels as the frame writes with memcpy. Goals: drawing within
// 3 times the floor at every size, and a 1,000-item frame within 16.7 ms.
#include <benchmark/benchmark.h>

#include <engine/Director.h>
#include <engine/Image.h>
#include <engine/Renderer.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "SampleRoom.h"
#include "Scene/MainScene.h"

namespace {

constexpr double kGoalFramesPerSecond = 240;
constexpr double kGoalFloorRatio = 3;
constexpr double kGoalFrameMs = 16.7;
constexpr float kStep = 1.0f / 60;

// Seconds memcpy takes for this many bytes, from copies of a buffer larger than the caches.
double memcpySeconds(long long bytes) {
    static const double perByte = [] {
        constexpr std::size_t kBuffer = 64u << 20;
        std::vector<std::uint8_t> from(kBuffer, 1), to(kBuffer, 0);
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            const auto start = std::chrono::steady_clock::now();
            std::memcpy(to.data(), from.data(), kBuffer);
            benchmark::DoNotOptimize(to.data());
            best = std::min(best,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return best / kBuffer;
    }();
    return static_cast<double>(bytes) * perByte;
}

bool roomWith(SampleRoom& game, int items) {
    if (!game.start(0, items) || !game.enter())
        return false;
    game.fillRoom();
    game.advance(1.0);
    return MainSceneItemData::getInstance()->getMainSceneItemNum() == items;
}

void BM_RoomUpdate(benchmark::State& state) {
    SampleRoom game;
    if (!roomWith(game, static_cast<int>(state.range(0))))
        return state.SkipWithError("the room does not fill");
    for (auto _ : state)
        game.advance(kStep);
    state.counters["frames_per_cpu_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["goal_240_ratio"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / kGoalFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoomUpdate)
    ->ArgName("items")
    ->Arg(1)
    ->Arg(12)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// Only the drawing is timed; the frame between two drawings plays untimed.
void BM_RoomDraw(benchmark::State& state) {
    SampleRoom game;
    if (!roomWith(game, static_cast<int>(state.range(0))))
        return state.SkipWithError("the room does not fill");
    engine::Renderer renderer;
    double seconds = 0;
    long long pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.advance(kStep);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        engine::RefPtr<engine::Image> image(renderer.renderStage());
        benchmark::DoNotOptimize(image.get());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        pixels += renderer.pixelsWrittenLastFrame();
    }
    const double frames = static_cast<double>(state.iterations());
    const double floor = memcpySeconds(pixels * 4);
    state.counters["frame_ms"] = seconds / frames * 1000;
    state.counters["pixels_written"] = static_cast<double>(pixels) / frames;
    state.counters["floor_ms"] = floor / frames * 1000;
    state.counters["floor_ratio"] = seconds / floor;
    state.counters["goal_3x_ratio"] = seconds / floor / kGoalFloorRatio;
    if (state.range(0) == 1000)
        state.counters["goal_16.7ms_ratio"] = seconds / frames * 1000 / kGoalFrameMs;
}
BENCHMARK(BM_RoomDraw)->ArgName("items")->Arg(1)->Arg(12)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
