/*
 * Called after a frame, compares the running scene with the last one seen and saves a numbered
 * picture once a new one has settled.
 */
#include "SceneShots.h"

#include <engine/Director.h>
#include <engine/Log.h>

#include <cstdio>
#include <filesystem>

#include "SceneKell.h"
#include "SceneTypeNames.h"

void SceneShots::afterFrame() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Node* scene = director->getRunningScene();
    if (folder.empty() || !scene || scene == lastScene || director->isInTransition())
        return;
    // Noted before the capture, so a failure is logged once and not retried on every frame.
    lastScene = scene;
    const SceneKell* game = SceneKell::getRunningSceneKell();
    char name[64];
    std::snprintf(name, sizeof name, "%03d-%s.png", taken + 1,
                  game ? SceneTypeNames::name(*game).c_str() : "scene");
    const std::string path = (std::filesystem::path(folder) / name).string();
    if (const std::string why = capture.capture(path); !why.empty()) {
        engine::logError("runner: no screenshot %s: %s", path.c_str(), why.c_str());
        return;
    }
    // Only saved pictures count, so after a failure the next scene reuses the number.
    ++taken;
}
