/*
 * Seeds the item table with four rows and starts the game on them, so that tests can refer to
 * items by the ids in kItem. They can then read a row back through the DAO and count the sound
 * effects played from a given file.
 */
#pragma once

#include <engine/AudioEngine.h>

#include <algorithm>
#include <string>

#include "DataModel/DAO/ItemDAO.h"
#include "RoomElementFixture.h"

// The room's elements with the sample game's item scene files in the master tables.
class RoomItemFixture : public RoomElementFixture {
protected:
    // The values must match the itemId strings of the rows below.
    enum kItem : int { kPlain = 1, kMovable = 2, kListener = 101, kNoCollision = 900 };

    void SetUp() override {
        RoomElementFixture::SetUp();
        // Filled before initGame, so that the game starts with the rows in place; a failed fill
        // leaves SetUp here.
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
        initGame();
    }

    static ItemEntity itemRow(int itemId) {
        ItemEntity row;
        ItemDAO::getInstance()->getEntityDataById(itemId, row, true);
        return row;
    }
    static long effectsPlayed(const std::string& file) {
        // Counts over the whole record, so a test of one step needs the count before it as well.
        const auto& effects = engine::AudioEngine::getInstance()->getRecord().effects;
        return std::count_if(effects.begin(), effects.end(),
                             [&file](const auto& effect) { return effect.file == file; });
    }
};
