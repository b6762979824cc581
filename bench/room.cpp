// One frame of a full room in a fever: the update alone, and the update with drawing to pixels by
// the software renderer, in frames per CPU second against the goal of 240 (a 60-frame display with
// room to spare on one core). The empty frame drawn in the same run is the floor.
#include <benchmark/benchmark.h>

#include <engine/Director.h>
#include <engine/Image.h>
#include <engine/Renderer.h>

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "SampleRoom.h"
#include "Scene/MainScene.h"

namespace {

constexpr double kGoalFramesPerSecond = 240;
constexpr float kStep = 1.0f / 60;

constexpr int kFeverSeconds = 86400;  // outlasts any run of the benchmark
constexpr int kTapEveryFrames = 30;

// The room full, in the middle of a fever whose rain keeps it full.
bool feverishRoom(SampleRoom& game) {
    if (!game.start(kFeverSeconds) || !game.enter())
        return false;
    game.requestFever();
    game.advance(4.0);  // the fever starts and its banner has played
    game.fillRoom();
    game.advance(1.0);
    return GameData::getInstance()->isFever;
}

// One frame of play: now and then an item is tapped, tended and rained in again.
void frame(SampleRoom& game, engine::Renderer* renderer) {
    static int frames = 0;
    if (++frames % kTapEveryFrames == 0) {
        game.tapAnItem();
        game.closePopups();
    }
    game.advance(kStep);
    if (renderer) {
        engine::RefPtr<engine::Image> image(renderer->renderStage());
        benchmark::DoNotOptimize(image.get());
    }
}

void report(benchmark::State& state) {
    state.counters["frames_per_cpu_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["goal_240_ratio"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / kGoalFramesPerSecond, benchmark::Counter::kIsRate);
    state.counters["items"] = MainSceneItemData::getInstance()->getMainSceneItemNum();
}

void BM_EmptyFrameDrawn(benchmark::State& state) {
    SampleRoom game;
    if (!game.start())
        return state.SkipWithError("the sample game does not start");
    engine::Director::getInstance()->replaceScene(engine::Scene::create(), 0);
    game.advance(kStep);
    engine::Renderer renderer;
    for (auto _ : state) {
        engine::Director::getInstance()->tick(kStep);
        engine::RefPtr<engine::Image> frame(renderer.renderStage());
        benchmark::DoNotOptimize(frame.get());
    }
    state.counters["frames_per_cpu_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrameDrawn)->Unit(benchmark::kMillisecond);

void BM_FeverRoomUpdate(benchmark::State& state) {
    SampleRoom game;
    if (!feverishRoom(game))
        return state.SkipWithError("no fever in a full room");
    for (auto _ : state)
        frame(game, nullptr);
    report(state);
}
BENCHMARK(BM_FeverRoomUpdate)->Unit(benchmark::kMicrosecond);

void BM_FeverRoomFrame(benchmark::State& state) {
    SampleRoom game;
    if (!feverishRoom(game))
        return state.SkipWithError("no fever in a full room");
    engine::Renderer renderer;
    for (auto _ : state)
        frame(game, &renderer);
    report(state);
}
BENCHMARK(BM_FeverRoomFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
