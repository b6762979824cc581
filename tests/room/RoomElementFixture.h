#pragma once

#include <engine/AssetManager.h>
#include <engine/CSLoader.h>
#include <engine/Scene.h>

#include <string>

#include "../gamestate/GameStateFixture.h"

// The game launched over the built assets, with a plain running scene to hold the room's elements
// as the room holds them.
class RoomElementFixture : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
        scene = engine::Scene::create();
        director()->replaceScene(scene, 0);
        tick();
    }
    void TearDown() override {
        GameStateFixture::TearDown();
        engine::AssetManager::getInstance().setRoot("");
    }

    // A plain scene in place of the boot scene; elements added to it are on the stage.
    engine::Scene* stage() const { return scene; }
    // A scene file's node, on the stage.
    engine::Node* showFile(const std::string& file) {
        engine::Node* node = engine::CSLoader::createNode(file);
        stage()->addChild(node);
        return node;
    }
    // Lets the tap guard of the buttons open again.
    void waitOutTapGuard() { advance(0.6); }

    engine::Scene* scene = nullptr;
};
