#include "Scene/SceneFactory.h"

#include <engine/Log.h>

#include "Scene/MainScene.h"
#include "Scene/PlaceholderScene.h"

SceneKell* SceneFactory::create(SceneKell::kSceneType type) {
    engine::logInfo("SceneFactory: scene type %d", static_cast<int>(type));
    if (type == SceneKell::kSceneMain)
        return MainScene::create();
    return PlaceholderScene::create(type);
}
