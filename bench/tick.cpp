// Cost of one engine tick over a room-sized scene, and how much simulated time one CPU second buys.
#include <benchmark/benchmark.h>

#include <engine/Action.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/ProcessState.h>
#include <engine/Widget.h>

namespace {

constexpr int kNodes = 300;
constexpr int kActions = 40;
constexpr int kTimers = 10;
constexpr float kStep = 1.0f / 60;

// A room: a background, item holders with a few children each, some buttons and texts.
engine::Scene* buildRoom() {
    auto* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::create("bench"));
    director->getOpenGLView()->setDesignResolutionSize(640, 1133, engine::ResolutionPolicy::ShowAll);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    engine::Node* holder = nullptr;
    int moving = 0, timers = 0;
    for (int i = 0; i < kNodes; ++i) {
        engine::Node* node = i % 10 == 0 ? static_cast<engine::Node*>(engine::Button::create())
                                         : static_cast<engine::Node*>(engine::Text::create("item", 20));
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 1133));
        node->setContentSize(engine::Size(40, 40));
        if (i % 5 == 0) {
            scene->addChild(node, 1133 - i);
            holder = node;
        } else {
            holder->addChild(node);
        }
        if (moving < kActions && i % 7 == 0) {
            node->runAction(engine::MoveTo::create(1e6f, engine::Vec2(0, 0)));
            ++moving;
        }
        if (timers < kTimers && i % 29 == 0) {
            node->schedule([](float) {}, 1.0f, "timer");
            ++timers;
        }
    }
    return scene;
}

void BM_RoomTick(benchmark::State& state) {
    engine::Clock::getInstance().useVirtualTime(0);
    buildRoom();
    auto* director = engine::Director::getInstance();
    director->tick(kStep);
    for (auto _ : state)
        director->tick(kStep);
    // Simulated seconds per CPU second: 3600 means an hour of play in one second.
    state.counters["simulated_per_cpu_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
    engine::ProcessState::reset();
}
BENCHMARK(BM_RoomTick);

}  // namespace

BENCHMARK_MAIN();
