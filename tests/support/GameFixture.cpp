/*
 * Tear-down resets the engine before freeing the app; relaunch frees the app first, then restarts
 * and launches.
 */
#include "GameFixture.h"

void GameFixture::TearDown() {
    EngineFixture::TearDown();
    app.reset();
}

void GameFixture::launch() {
    app = std::make_unique<AppDelegate>();
    ASSERT_TRUE(app->launch());
}

void GameFixture::relaunch() {
    app.reset();
    restartProcess();
    launch();
}
