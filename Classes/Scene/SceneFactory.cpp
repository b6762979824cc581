#include "Scene/SceneFactory.h"

#include <engine/Log.h>

#include "Scene/AlbumScene.h"
#include "Scene/MainScene.h"
#include "Scene/PlaceholderScene.h"
#include "Scene/SparvoChanceScene.h"
#include "Scene/StoryScene.h"

SceneKell* SceneFactory::create(SceneKell::kSceneType type) {
    engine::logInfo("SceneFactory: scene type %d", static_cast<int>(type));
    switch (type) {
        case SceneKell::kSceneMain:
            return MainScene::create();
        case SceneKell::kSceneSparvoChance:
            return SparvoChanceScene::create();
        case SceneKell::kSceneStory:
            return StoryScene::create();
        case SceneKell::kSceneAlbum:
            return AlbumScene::create();
        default:
            return PlaceholderScene::create(type);
    }
}
