// sparvo-play: runs the game on the desktop, headless, on the engine's real or virtual clock.
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <host/DesktopHost.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppDelegate.h"
#include "SceneKell.h"

namespace {

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sparvo/";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/sparvo/";
    return "./sparvo-data/";
}

void usage() {
    std::puts(
        "usage: sparvo-play [--data DIR] [--seconds N]\n"
        "  --data DIR    the player's save folder (default: the user's data directory)\n"
        "  --seconds N   simulated seconds to run headless on the virtual clock (default 10)");
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = defaultDataDir();
    double seconds = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "sparvo-play: unknown option %s\n", arg.c_str());
            usage();
            return 2;
        }
    }

    std::printf("sparvo-play: data folder %s\n", dataDir.c_str());
    engine::setLogMinimumLevel(engine::LogLevel::Info);
    engine::Clock::getInstance().useVirtualTime(static_cast<double>(std::time(nullptr)));
    engine::FileUtils::getInstance()->setWritablePath(dataDir);

    host::DesktopHost desktopHost{host::DesktopHost::Settings{}};
    host::HostActivity::install(&desktopHost);
    AppDelegate app;
    if (!app.launch()) {
        std::fprintf(stderr, "sparvo-play: launch failed\n");
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->advance(seconds);
    SceneKell* scene = SceneKell::getRunningSceneKell();
    std::printf("sparvo-play: %.0f s simulated in %lu ticks; running scene type %ld\n", seconds,
                director->getTickCount(), scene ? scene->getSceneType() : -1L);
    return 0;
}
