#include "Scene/SceneFactory.h"

#include <engine/Log.h>

#include "Scene/MainScene.h"
#include "Scene/PlaceholderScene.h"
#include "Scene/PrologueScene.h"

SceneKell* SceneFactory::create(SceneKell::kSceneType type) {
    engine::logInfo("SceneFactory: scene type %d", static_cast<int>(type));
    switch (type) {
        case SceneKell::kScenePrologue:
            return PrologueScene::create();
        case SceneKell::kSceneMain:
            return MainScene::create();
        default:
            return PlaceholderScene::create(type);
    }
}
