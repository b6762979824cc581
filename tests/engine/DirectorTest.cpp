/*
 * Drives scene changes, touches, pausing and custom events through the director and compares the
 * order of effects with what is expected. The fixture runs a scene "a" that journals its lifecycle
 * calls, and tests replace it with "b" journaling into the same list, so one vector shows how the
 * two scenes interleave. Changes asked of the director take effect in a tick, so each scene test
 * ticks or advances before reading the journal.
 */
#include <engine/Director.h>

#include "EngineFixture.h"

namespace {

// Records the lifecycle calls of a scene into a shared journal.
struct JournalScene : engine::Scene {
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void note(const char* what) { journal->push_back(label + "." + what); }
    // The base call comes first, so a line in the journal means the engine's own handling of that
    // step has already returned.
    void onEnter() override { Scene::onEnter(), note("enter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(), note("entered"); }
    void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(), note("leaving"); }
    void onExit() override { Scene::onExit(), note("exit"); }
};

class DirectorTest : public EngineFixture {
protected:
    // The scene is autoreleased: it must be handed to the director before the next tick drains the
    // pool.
    JournalScene* make(const std::string& label) {
        auto* scene = engine::createAutoreleased<JournalScene>();
        scene->journal = &journal;
        scene->label = label;
        return scene;
    }
    void SetUp() override {
        EngineFixture::SetUp();
        director()->setOpenGLView(engine::GLView::create("test"));
        director()->runWithScene(make("a"));
        // Drops whatever starting "a" journaled, so tests see only the calls of the replacement.
        journal.clear();
    }
    // Scenes write here through a raw pointer, also when they exit during tear-down, so it has to
    // outlive them.
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, DirectReplacementIsDeferredToTheTickAndRunsInOneStep) {
    director()->replaceScene(make("b"));
    EXPECT_TRUE(journal.empty());
    tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.leaving", "a.exit", "b.enter", "b.entered"}));
}

TEST_F(DirectorTest, FadeEntersTheNewSceneBeforeTheOldOneExits) {
    JournalScene* b = make("b");
    director()->replaceScene(b, 0.25f);
    tick();
    // Mid-fade both scenes are on stage: "a" has been told it is leaving but has not exited, and
    // "b" has entered without its "entered" call.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.leaving", "b.enter"}));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(director()->isInTransition());

    bool heard = false;
    director()->getEventDispatcher()->addCustomEventListener("ping",
                                                             [&](engine::EventCustom*) { heard = true; });
    director()->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_TRUE(heard);

    // 0.3 s outlasts the 0.25 s fade, so the two held-back calls arrive, the old scene's exit
    // first.
    advance(0.3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.leaving", "b.enter", "a.exit", "b.entered"}));
    EXPECT_FALSE(director()->isInTransition());
}

TEST_F(DirectorTest, TouchesAreIgnoredDuringAFade) {
    int began = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true, which claims it.
    listener->onTouchBegan = [&](engine::Touch*) { return ++began, true; };
    JournalScene* b = make("b");
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, b);
    director()->replaceScene(b, 0.5f);
    tick();
    tapAt({1, 1});
    EXPECT_EQ(began, 0);
    // The same tap is repeated once the 0.5 s fade is over, which shows that the first was dropped
    // rather than missing its target or being queued.
    advance(0.6);
    tapAt({1, 1});
    EXPECT_EQ(began, 1);
}

TEST_F(DirectorTest, PausedEngineHoldsTimersAndTheFirstTickAfterResumeHasNoDelta) {
    std::vector<float> deltas;
    // An interval of 0 runs the callback on every tick, so deltas gets one entry per tick that
    // reaches the timers.
    director()->getRunningScene()->schedule([&](float dt) { deltas.push_back(dt); }, 0, "t");
    director()->pause();
    director()->stopAnimation();
    advance(10);
    EXPECT_TRUE(deltas.empty());
    director()->resume();
    director()->startAnimation();
    tick();
    tick();
    ASSERT_EQ(deltas.size(), 2u);
    // The 10 s spent paused are not handed to timers as one huge step: the first delta is 0 and
    // the second is an ordinary tick step.
    EXPECT_FLOAT_EQ(deltas[0], 0);
    EXPECT_FLOAT_EQ(deltas[1], director()->getTickStep());
}

TEST_F(DirectorTest, NodeBoundCustomListenersHearOnlyWhileTheirNodeRuns) {
    int heard = 0;
    engine::Node* node = engine::Node::create();
    node->retain();
    auto* listener = engine::EventListenerCustom::create("ev", [&](engine::EventCustom*) { ++heard; });
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // The node has no parent yet, so this dispatch goes unheard; the one after addChild makes the
    // single count expected below.
    director()->getEventDispatcher()->dispatchCustomEvent("ev");
    director()->getRunningScene()->addChild(node);
    director()->getEventDispatcher()->dispatchCustomEvent("ev");
    node->release();
    EXPECT_EQ(heard, 1);
}

}  // namespace
