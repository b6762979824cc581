/*
 * Resets the process state while a scene is running and checks that the scene exits before any
 * reset callback runs, and that no director is left afterwards.
 */
#include <gtest/gtest.h>

#include <engine/Director.h>
#include <engine/ProcessState.h>
#include <engine/Scene.h>

#include "EngineFixture.h"

namespace {

class ProcessResetTest : public EngineFixture {};

// A scene whose exit still needs a singleton made after the director.
struct SavingScene : engine::Scene {
    explicit SavingScene(bool* singletonAlive, bool* sawItAlive) : alive(singletonAlive), saw(sawItAlive) {}
    void onExit() override {
        *saw = *alive;
        Scene::onExit();
    }
    bool* alive;
    bool* saw;
};

TEST_F(ProcessResetTest, TheStageEndsBeforeAnySingletonIsForgotten) {
    runEmptyScene();
    bool singletonAlive = true;
    bool exitSawIt = false;
    // The flag plays the part of a singleton: its reset callback marks it dead.
    engine::ProcessState::onReset([&] { singletonAlive = false; });
    director()->replaceScene(engine::createAutoreleased<SavingScene>(&singletonAlive, &exitSawIt), 0);
    // The replacement waits for a tick; without it the reset would end the empty scene and onExit
    // would never record anything.
    tick();
    engine::ProcessState::reset();
    EXPECT_TRUE(exitSawIt);
    EXPECT_FALSE(singletonAlive);
    EXPECT_FALSE(engine::Director::exists());
}

}  // namespace
