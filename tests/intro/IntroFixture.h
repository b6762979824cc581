#pragma once

#include <engine/AssetManager.h>
#include <engine/AudioEngine.h>
#include <engine/Scene.h>

#include <string>

#include "../gamestate/GameStateFixture.h"

// The game launched over the built assets with the sample game's player switches on, and a plain
// running scene to hold elements as their scenes hold them.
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

    static void setSwitches(bool bgm, bool se, bool voice) {
        PlayerSettingEntity setting = GameData::getInstance()->getPlayerSettingInfo();
        setting.id = 1;
        setting.bgm = bgm;
        setting.se = se;
        setting.voice = voice;
        GameData::getInstance()->setPlayerSettingInfo(setting);
    }
    static int effectsPlayed(const std::string& file) {
        int count = 0;
        for (const auto& effect : engine::AudioEngine::getInstance()->getRecord().effects)
            count += effect.file == file;
        return count;
    }

    engine::Scene* stage = nullptr;
};
