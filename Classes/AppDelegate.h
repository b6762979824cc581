#pragma once

#include <engine/Application.h>

#include <string>
#include <vector>

// The entry from the engine: launch, background and foreground.
class AppDelegate : public engine::Application {
public:
    // The layout space of every scene, shown whole on any screen.
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 1133;

    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Where the game finds its assets, in the order it searches.
    static const std::vector<std::string>& assetSearchPaths();
    // Creates or migrates the player tables and gives every table object the database path. False,
    // with nothing written, when the save cannot be read: the boot scene then tells the player.
    static bool initSqlite();
    // The host's rewarded-video state code: sets the game-state flags and sends the matching event.
    static void dispatchVideoState(int code);
    // The clock is known again after a return to the foreground.
    static void onServerTimeAnswer(bool isSuccess, long diff);
    // The asset search paths launch sets, in their order; tools and checks read assets through them.
    static const std::vector<std::string>& searchPaths();

private:
    void setAdCB();
};
