#pragma once

#include <engine/AssetManager.h>
#include <engine/Scene.h>
#include <host/ScriptedHost.h>

#include <string>
#include <vector>

#include <fstream>

#include "Data/GameData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "GameFixture.h"
#include "LocalClock.h"
#include "MasterTables.h"
#include "Utils/BuildSettings.h"
#include "Utils/PackageMask.h"

// The app launched on a scripted host in Tokyo time with the packaged assets, a small world in
// the master tables and a player past the tutorial at stage 3. Tests fill the album's tables,
// then initGame().
class AlbumFixture : public GameFixture {
protected:
    using Row = MasterTables::Row;

    void SetUp() override {
        useTimeZone("Asia/Tokyo");
        GameFixture::SetUp();
        host::HostActivity::install(&scripted);
        scripted.state.appVersion = "1.2.0";
        launch();
        engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
        ASSERT_TRUE(MasterTables::fillWorld());
        PlayerDAO::getInstance()->updateData("tutorialPhase", "6");
        PlayerDAO::getInstance()->updateData("stageId", "3");
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::AssetManager::getInstance().setRoot("");
    }

    static void fill(sqliteDAO::kTable kind, const std::vector<Row>& rows) {
        ASSERT_TRUE(MasterTables::fill(kind, rows)) << sqliteDAO::tableNameOf(kind);
    }
    void initGame() { ASSERT_TRUE(game().init()); }
    // A plain scene of the engine's own, running in place of the boot scene.
    engine::Scene* runPlainScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->replaceScene(scene);
        tick();
        return scene;
    }
    GameData& game() const { return *GameData::getInstance(); }

    // Seconds since the epoch of a local date at noon.
    static long localNoon(int year, int month, int day) { return localTime(year, month, day, 12, 0); }
    // A file in the writable folder stored as packaged assets are, scrambled; its absolute path,
    // which the game's reader accepts as a name.
    std::string writeAsset(const std::string& name, const std::string& contents) const {
        std::vector<std::uint8_t> bytes(contents.begin(), contents.end());
        PackageMask::apply(bytes, BuildSettings::get().packageMask);
        const std::string path = writableDir + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    host::ScriptedHost scripted;
};
