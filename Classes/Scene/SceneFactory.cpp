#include "Scene/SceneFactory.h"

#include <engine/Log.h>

#include "Scene/PlaceholderScene.h"

SceneKell* SceneFactory::create(SceneKell::kSceneType type) {
    engine::logInfo("SceneFactory: scene type %d", static_cast<int>(type));
    return PlaceholderScene::create(type);
}
