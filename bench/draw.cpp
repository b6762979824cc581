// Drawing a room-sized scene to pixels (frames per CPU second, against drawing an empty frame in
// the same run) and loading a scene file (against reading its bytes alone).
#include <benchmark/benchmark.h>

#include <engine/AssetManager.h>
#include <engine/CSLoader.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/ProcessState.h>
#include <engine/Renderer.h>
#include <engine/Sprite.h>
#include <engine/Widget.h>

#include <cstdio>

#include "Utils/AssetFileReader.h"
#include "Utils/BuildSettings.h"

namespace {

// An item is two nodes, a holder and its sprite, so the three counts add 240 + 60 + 20 = 320 nodes
// to those of the authored room.
constexpr int kItems = 120;
constexpr int kTexts = 60;
constexpr int kButtons = 20;

// Sets up the process-wide engine state that one benchmark needs. Each caller undoes it after its
// loop with ProcessState::reset() and by clearing the FileUtils instance, so the next benchmark
// starts afresh.
void startEngine() {
    engine::Clock::getInstance().useVirtualTime(0);
    engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
    engine::FileUtils::setInstance(std::make_unique<AssetFileReader>(BuildSettings::get().packageMask));
    auto* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(engine::Size(640, 1133));
    view->setDesignResolutionSize(640, 1133, engine::ResolutionPolicy::ShowAll);
    director->setOpenGLView(view);
    director->runWithScene(engine::Scene::create());
}

// The authored room plus items, labels and buttons: about 300 nodes, as a busy room has.
void buildRoom(engine::Scene* scene) {
    scene->addChild(engine::CSLoader::createNode("demo/demo_room.csb"));
    for (int i = 0; i < kItems; ++i) {
        engine::Node* holder = engine::Node::create();
        // The remainders scatter the items without random numbers, so each run draws the same
        // room. x stays within 40 to 599 and y within 200 to 999; item 11 lands at 63, 607.
        holder->setPosition(static_cast<float>(40 + (i * 53) % 560),
                            static_cast<float>(200 + (i * 37) % 800));
        engine::Sprite* item = engine::Sprite::create("demo/item.png");
        item->setScale(0.6f);
        holder->addChild(item);
        // The order falls as y rises: y 200 gives 933 and y 999 gives 134. Both stay below the
        // 2000 of the labels and the 3000 of the buttons.
        scene->addChild(holder, 1133 - static_cast<int>(holder->getPositionY()));
    }
    for (int i = 0; i < kTexts; ++i) {
        char points[16];
        // The longest text is +590pt, six characters and the terminator, well within the buffer.
        std::snprintf(points, sizeof points, "+%dpt", i * 10);
        engine::Text* label = engine::Text::create(points, 22);
        label->setPosition(static_cast<float>((i * 71) % 600 + 20),
                           static_cast<float>((i * 113) % 1000 + 60));
        label->setTextColor({255, 255, 255, 255});
        scene->addChild(label, 2000);
    }
    for (int i = 0; i < kButtons; ++i) {
        engine::Button* button = engine::Button::create("demo/button.png", "demo/button_pressed.png");
        button->setScale(0.5f);
        // Five buttons to a row, in four rows: button 7 is in column 2 of row 1, at 300, 110.
        button->setPosition(static_cast<float>(60 + (i % 5) * 120), static_cast<float>(60 + (i / 5) * 50));
        scene->addChild(button, 3000);
    }
}

void drawFrames(benchmark::State& state, bool room) {
    startEngine();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (room)
        buildRoom(scene);
    // One tick before the loop keeps its cost out of the frames. Nothing ticks inside the loop, so
    // each iteration draws the same state of the scene.
    engine::Director::getInstance()->tick(1.0f / 60);
    engine::Renderer renderer;
    for (auto _ : state) {
        engine::RefPtr<engine::Image> frame(renderer.renderStage());
        benchmark::DoNotOptimize(frame.get());
    }
    // kIsRate divides the count by the elapsed CPU time: 300 frames in 1.5 CPU seconds are
    // reported as 200.
    state.counters["frames_per_cpu_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::ProcessState::reset();
    engine::FileUtils::setInstance(nullptr);
}

void BM_DrawEmptyFrame(benchmark::State& state) {
    drawFrames(state, false);
}
BENCHMARK(BM_DrawEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_DrawRoom(benchmark::State& state) {
    drawFrames(state, true);
}
BENCHMARK(BM_DrawRoom)->Unit(benchmark::kMillisecond);

// The floor for BM_LoadSceneFile: the same file through the same file reader, without building
// nodes from it.
void BM_ReadSceneFileBytes(benchmark::State& state) {
    startEngine();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::FileUtils::getInstance()->getStringFromFile("demo/demo_room.csb"));
    engine::ProcessState::reset();
    engine::FileUtils::setInstance(nullptr);
}
BENCHMARK(BM_ReadSceneFileBytes)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneFile(benchmark::State& state) {
    startEngine();
    for (auto _ : state) {
        engine::RefPtr<engine::Node> node(engine::CSLoader::createNode("demo/demo_room.csb"));
        engine::RefPtr<engine::ActionTimeline> timeline(
            engine::CSLoader::createTimeline("demo/demo_room.csb"));
        engine::Director::getInstance()->tick(1.0f / 60);  // drains the pool, as a game frame would
    }
    engine::ProcessState::reset();
    engine::FileUtils::setInstance(nullptr);
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
