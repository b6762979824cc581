#pragma once

#include <engine/Clock.h>
#include <host/ScriptedHost.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "GameFixture.h"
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

    static void useTimeZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Seconds since the epoch of a local date and time.
    static long localTime(int year, int month, int day, int hour, int minute, int second) {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        fields.tm_sec = second;
        fields.tm_isdst = -1;
        return static_cast<long>(std::mktime(&fields));
    }
    static void setClock(long time) {
        engine::Clock::getInstance().useVirtualTime(static_cast<double>(time));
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
