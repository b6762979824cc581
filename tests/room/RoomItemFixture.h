#pragma once

#include <engine/AssetManager.h>
#include <engine/AudioEngine.h>
#include <engine/Scene.h>

#include <algorithm>
#include <string>

#include "Data/GameData.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "GameFixture.h"
#include "MasterTables.h"

// The app launched on the built assets, a small world in the master tables with the sample
// game's item scene files, a player in the room at stage 3, and an empty scene to hold nodes.
class RoomItemFixture : public GameFixture {
protected:
    enum kItem : int { kPlain = 1, kMovable = 2, kListener = 101, kNoCollision = 900 };

    void SetUp() override {
        GameFixture::SetUp();
        engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
        launch();
        ASSERT_TRUE(MasterTables::fillWorld());
        ASSERT_TRUE(MasterTables::fill(
            sqliteDAO::kTableItem,
            {{{"itemId", "1"}, {"rarity", "N"}, {"baseCarePoint", "10"}, {"image", "item_01.csb"}},
             {{"itemId", "2"},
              {"rarity", "N"},
              {"baseCarePoint", "15"},
              {"movable", "1"},
              {"image", "item_02.csb"}},
             {{"itemId", "101"},
              {"rarity", "E"},
              {"baseCarePoint", "5"},
              {"movable", "1"},
              {"image", "listener_01.csb"}},
             // A scene file without a touch area.
             {{"itemId", "900"}, {"rarity", "N"}, {"image", "demo/demo_timeline.csb"}}}));
        PlayerDAO::getInstance()->updateData("tutorialPhase", "6");
        PlayerDAO::getInstance()->updateData("stageId", "3");
        ASSERT_TRUE(GameData::getInstance()->init());
        scene = engine::Scene::create();
        director()->replaceScene(scene, 0);
        tick();
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::AssetManager::getInstance().setRoot("");
    }

    static ItemEntity itemRow(int itemId) {
        ItemEntity row;
        ItemDAO::getInstance()->getEntityDataById(itemId, row, true);
        return row;
    }
    static long effectsPlayed(const std::string& file) {
        const auto& effects = engine::AudioEngine::getInstance()->getRecord().effects;
        return std::count_if(effects.begin(), effects.end(),
                             [&file](const auto& effect) { return effect.file == file; });
    }
    GameData& game() const { return *GameData::getInstance(); }

    engine::Scene* scene = nullptr;
};
