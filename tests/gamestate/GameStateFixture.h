#pragma once

#include <host/ScriptedHost.h>

#include <functional>

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "GameFixture.h"
#include "LocalClock.h"
#include "MasterTables.h"
#include "Utils/TimeUtil.h"

// The app launched on a scripted host (app version 1.2.0) in Tokyo time, with a small world in
// the master tables and a player past the tutorial at stage 3. Tests adjust rows, then initGame().
class GameStateFixture : public GameFixture {
protected:
    void SetUp() override {
        useTimeZone("Asia/Tokyo");
        GameFixture::SetUp();
        host::HostActivity::install(&scripted);
        scripted.state.appVersion = "1.2.0";
        launch();
        ASSERT_TRUE(MasterTables::fillWorld());
        setPlayerColumn("tutorialPhase", "6");
        setPlayerColumn("stageId", "3");
    }

    static long now() { return BKUtils::TimeUtil::getNow(); }

    static void setPlayerColumn(const std::string& column, const std::string& value) {
        PlayerDAO::getInstance()->updateData(column, value);
    }
    static PlayerEntity storedPlayer() {
        PlayerEntity player;
        PlayerDAO::getInstance()->getEntityData(player);
        return player;
    }

    GameData& game() const { return *GameData::getInstance(); }
    MainSceneItemData& room() const { return *MainSceneItemData::getInstance(); }
    void initGame() { ASSERT_TRUE(game().init()); }
    // The next launch, on the same host: the app version is asked for while launching.
    void relaunchOnScriptedHost() {
        app.reset();
        restartProcess();
        host::HostActivity::install(&scripted);
        launch();
    }
    void changePlayer(const std::function<void(PlayerEntity&)>& change) {
        PlayerEntity player = game().getPlayerInfo();
        change(player);
        game().setPlayerInfo(player);
    }

    host::ScriptedHost scripted;
};
