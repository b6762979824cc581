#pragma once

#include <memory>

#include "AppDelegate.h"
#include "EngineFixture.h"

// The application started headless, as the platform would start it.
class GameFixture : public EngineFixture {
protected:
    void TearDown() override;

    void launch();
    // The next launch of the app: singletons forgotten, the same writable folder.
    void relaunch();
    void goBackground() { app->applicationDidEnterBackground(); }
    void goForeground() { app->applicationWillEnterForeground(); }

    std::unique_ptr<AppDelegate> app;
};
