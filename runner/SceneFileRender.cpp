#include "SceneFileRender.h"

#include <engine/AssetManager.h>
#include <engine/AutoreleasePool.h>
#include <engine/CSLoader.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/InstallLayout.h>
#include <engine/Renderer.h>
#include <engine/Scene.h>

#include <ctime>

#include "AppDelegate.h"
#include "RunLog.h"
#include "Utils/AssetFileReader.h"
#include "Utils/BuildSettings.h"

namespace {

constexpr int kExitNotDrawn = 1;
constexpr int kExitUsage = 2;
// An animation longer than ten minutes at one frame a second is no animation.
constexpr int kMostTicks = 60 * 600;

int fail(std::ostream& err, int status, const std::string& message) {
    err << "sparvo-play: " << message << std::endl;
    return status;
}

}  // namespace

int SceneFileRender::run(const RunnerOptions& options, std::ostream& out, std::ostream& err) {
    // No frame ends this drawing, so the pool is drained on the way out as a frame's end would.
    struct PoolDrain {
        ~PoolDrain() { engine::AutoreleasePool::getInstance().drain(); }
    } poolDrain;
    RunLog log(err);
    if (!log.open(options.logFile, options.verbose))
        return fail(err, kExitUsage, "cannot write the log file " + options.logFile);
    if (!BuildSettings::load(options.settingsPath()))
        return fail(err, kExitUsage, "cannot use the settings file " + options.settingsPath());

    engine::Clock::getInstance().useVirtualTime(
        options.startTime.value_or(static_cast<double>(std::time(nullptr))));
    engine::AssetManager::getInstance().setRoot(engine::InstallLayout::assetDir());
    engine::FileUtils::setInstance(std::make_unique<AssetFileReader>(BuildSettings::get().packageMask));
    engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::assetSearchPaths());
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("sparvo-play");
    view->setDesignResolutionSize(AppDelegate::kDesignWidth, AppDelegate::kDesignHeight,
                                  engine::ResolutionPolicy::ShowAll);
    director->setOpenGLView(view);

    const std::string& file = options.renderFile;
    if (!engine::FileUtils::getInstance()->isFileExist(file))
        return fail(err, kExitUsage, "there is no scene file " + file + " among the assets");
    // The loader logs why a file it found does not load; that line is the message.
    const int errorsBefore = log.errorCount();
    engine::Node* root = engine::CSLoader::createNode(file);
    if (!root)
        return log.errorCount() > errorsBefore ? kExitUsage
                                               : fail(err, kExitUsage, "cannot load the scene file " + file);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    director->runWithScene(scene);
    director->tick(director->getTickStep());

    std::string shown = file;
    if (!options.animation.empty()) {
        // Held here: a playback that reaches its end leaves the node and would go with it.
        engine::RefPtr<engine::ActionTimeline> timeline(engine::CSLoader::createTimeline(file));
        if (!timeline || !timeline->IsAnimationInfoExists(options.animation))
            return fail(err, kExitUsage, file + " has no animation " + options.animation);
        const auto info = timeline->getAnimationInfo(options.animation);
        const int last = info.endIndex - info.startIndex;
        if (options.animationFrame > last)
            return fail(err, kExitUsage,
                        "the animation " + options.animation + " has frames 0 to " + std::to_string(last));
        const int target = info.startIndex + options.animationFrame;
        root->runAction(timeline.get());
        timeline->gotoFrameAndPlay(info.startIndex, info.endIndex, false);
        // Played rather than jumped to, so that what runs beside the timeline has moved on too.
        for (int ticks = 0;
             timeline->isPlaying() && timeline->getCurrentFrame() < target && ticks < kMostTicks; ++ticks)
            director->tick(director->getTickStep());
        // A frame rate above the tick rate steps over frames; the keyframes of the one asked for hold.
        if (timeline->isPlaying())
            timeline->gotoFrameAndPause(target);
        shown += ", animation " + options.animation + " frame " + std::to_string(options.animationFrame);
    }

    engine::Renderer renderer;
    engine::RefPtr<engine::Image> picture(renderer.renderStage());
    if (!picture)
        return fail(err, kExitNotDrawn, "cannot draw " + file + " (the log says why)");
    if (!picture->saveToFile(options.renderOut))
        return fail(err, kExitUsage, "cannot write " + options.renderOut);
    out << "sparvo-play: " << shown << " drawn into " << options.renderOut << " (" << picture->getWidth()
        << "x" << picture->getHeight() << ")" << std::endl;
    return 0;
}
