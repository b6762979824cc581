/*
 * Turns a scene type into a scene and puts it on screen. Callers pass the result of create to
 * replaceRunningScene, which wraps it in a fresh engine scene for the director. A null scene means
 * that building failed.
 */
#include "Scene/SceneFactory.h"

#include <engine/Director.h>
#include <engine/Log.h>

#include "Scene/AlbumScene.h"
#include "Scene/MainScene.h"
#include "Scene/PlaceholderScene.h"
#include "Scene/PrologueScene.h"
#include "Scene/SparvoChanceScene.h"
#include "Scene/StoryScene.h"
#include "Scene/TutorialMainScene.h"

SceneKell* SceneFactory::create(SceneKell::kSceneType type) {
    engine::logInfo("SceneFactory: scene type %d", static_cast<int>(type));
    switch (type) {
        case SceneKell::kScenePrologue:
            return PrologueScene::create();
        case SceneKell::kSceneTutorialMain:
            return TutorialMainScene::create();
        case SceneKell::kSceneMain:
            return MainScene::create();
        case SceneKell::kSceneSparvoChance:
            return SparvoChanceScene::create();
        case SceneKell::kSceneStory:
            return StoryScene::create();
        case SceneKell::kSceneAlbum:
            return AlbumScene::create();
        // Types without a case of their own still give a scene that can be shown.
        default:
            return PlaceholderScene::create(type);
    }
}

engine::Scene* SceneFactory::wrap(SceneKell* scene) {
    engine::Scene* wrapper = engine::Scene::create();
    if (scene)
        wrapper->addChild(scene);
    return wrapper;
}

bool SceneFactory::replaceRunningScene(SceneKell* next, float fadeSeconds) {
    // Checked before wrap, which would turn null into an empty scene and replace the running one
    // with it.
    if (!next)
        return false;
    engine::Director::getInstance()->replaceScene(wrap(next), fadeSeconds);
    return true;
}
