#pragma once

#include <engine/AssetManager.h>
#include <engine/Scene.h>

#include <string>

#include "../gamestate/GameStateFixture.h"
#include "SoundSwitches.h"

// The game launched over the built assets, with a plain running scene to hold elements as their
// scenes hold them.
class IntroFixture : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
        stage = engine::Scene::create();
        director()->replaceScene(stage, 0);
        tick();
    }
    void TearDown() override {
        GameStateFixture::TearDown();
        engine::AssetManager::getInstance().setRoot("");
    }

    engine::Scene* stage = nullptr;
};
