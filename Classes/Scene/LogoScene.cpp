#include "Scene/LogoScene.h"

#include <engine/Log.h>

bool LogoScene::init() {
    if (!SceneKell::init()) return false;
    engine::logInfo("LogoScene::init");
    return true;
}

void LogoScene::onMoveScene(long destination) { engine::logInfo("LogoScene::onMoveScene %ld", destination); }
