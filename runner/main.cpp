// sparvo-play: runs the game on the desktop, headless, on the engine's real or virtual clock.
#include <engine/AssetManager.h>
#include <engine/CSLoader.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/Log.h>
#include <engine/Renderer.h>
#include <engine/Scene.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppDelegate.h"
#include "MaskedFileUtils.h"
#include "SceneKell.h"

namespace {

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sparvo/";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/sparvo/";
    return "./sparvo-data/";
}

void usage() {
    std::puts(
        "usage: sparvo-play [--data DIR] [--assets DIR] [--seconds N] [--render FILE.csb --out FILE.png]\n"
        "  --data DIR     the player's save folder (default: the user's data directory)\n"
        "  --assets DIR   the built asset folder (default: the build tree's)\n"
        "  --seconds N    simulated seconds to run headless on the virtual clock (default 10)\n"
        "  --render FILE  draw a scene file after N seconds (its first animation looping) into --out");
}

// Draws one scene file as the game would show it, for a person to look at.
int renderSceneFile(const std::string& sceneFile, const std::string& out, double seconds) {
    // Assets are stored scrambled; until the game's own reader is in, the stand-in reads them.
    MaskedFileUtils::install();
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("sparvo-play");
    view->setDesignResolutionSize(640, 1133, engine::ResolutionPolicy::ShowAll);
    director->setOpenGLView(view);
    engine::Node* root = engine::CSLoader::createNode(sceneFile);
    if (!root) {
        std::fprintf(stderr, "sparvo-play: cannot load %s\n", sceneFile.c_str());
        return 1;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    director->runWithScene(scene);
    if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(sceneFile)) {
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    director->advance(seconds);
    engine::Renderer renderer;
    engine::RefPtr<engine::Image> frame(renderer.renderStage());
    if (!frame || !frame->saveToFile(out)) {
        std::fprintf(stderr, "sparvo-play: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("sparvo-play: %s drawn into %s (%dx%d)\n", sceneFile.c_str(), out.c_str(), frame->getWidth(),
                frame->getHeight());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = defaultDataDir();
    std::string assetDir = SPARVO_ASSET_DIR;
    std::string sceneFile;
    std::string out;
    double seconds = 10;
    bool secondsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--assets" && i + 1 < argc) {
            assetDir = argv[++i];
        } else if (arg == "--render" && i + 1 < argc) {
            sceneFile = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
            secondsGiven = true;
        } else {
            std::fprintf(stderr, "sparvo-play: unknown option %s\n", arg.c_str());
            usage();
            return 2;
        }
    }

    if (!sceneFile.empty() && out.empty()) {
        std::fprintf(stderr, "sparvo-play: --render needs --out\n");
        usage();
        return 2;
    }

    std::printf("sparvo-play: data folder %s\n", dataDir.c_str());
    engine::setLogMinimumLevel(engine::LogLevel::Info);
    engine::Clock::getInstance().useVirtualTime(static_cast<double>(std::time(nullptr)));
    engine::FileUtils::getInstance()->setWritablePath(dataDir);
    engine::AssetManager::getInstance().setRoot(assetDir);
    if (!sceneFile.empty()) return renderSceneFile(sceneFile, out, secondsGiven ? seconds : 0.5);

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
