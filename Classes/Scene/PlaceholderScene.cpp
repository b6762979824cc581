/*
 * Builds an empty scene that carries the requested type, and logs any move asked of it instead of
 * carrying it out.
 */
#include "Scene/PlaceholderScene.h"

#include <engine/Log.h>

PlaceholderScene* PlaceholderScene::create(kSceneType type) {
    auto* scene = new PlaceholderScene();
    scene->setSceneType(type);
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void PlaceholderScene::onMoveScene(long destination) {
    engine::logInfo("PlaceholderScene[%ld]: no move to %ld", getSceneType(), destination);
}
