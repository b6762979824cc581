#pragma once

#include <engine/AssetManager.h>
#include <engine/AudioEngine.h>
#include <engine/Director.h>
#include <engine/Widget.h>
#include <host/ScriptedHost.h>

#include <string>
#include <vector>

#include "Data/GameData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "GameFixture.h"
#include "MasterTables.h"
#include "Scene/TalkScene.h"

// The app launched on a scripted host with a small world in the master tables and a player past
// the tutorial at stage 3 with the first character. Tests add their lines and stories, then start
// the game state and open a talk scene.
class TalkSceneFixture : public GameFixture {
protected:
    using Row = MasterTables::Row;

    void SetUp() override {
        GameFixture::SetUp();
        engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
        host::HostActivity::install(&scripted);
        launch();
        ASSERT_TRUE(MasterTables::fillWorld());
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableWordMessage,
                                       {{{"id", "12"}, {"message", "応援中！"}},
                                        {{"id", "14"}, {"message", "#スパルヴォ"}},
                                        {{"id", "15"}, {"message", "https://sparvo/"}},
                                        {{"id", "35"}, {"message", "正解！"}},
                                        {{"id", "36"}, {"message", "はじめて正解！"}}}));
        setPlayerColumn("tutorialPhase", "6");
        setPlayerColumn("stageId", "3");
    }

    void TearDown() override {
        GameFixture::TearDown();
        engine::AssetManager::getInstance().setRoot("");
    }

    static void setPlayerColumn(const std::string& column, const std::string& value) {
        PlayerDAO::getInstance()->updateData(column, value);
    }
    static GameData& game() { return *GameData::getInstance(); }
    void initGame() { ASSERT_TRUE(game().init()); }
    void changePlayer(const std::function<void(PlayerEntity&)>& change) {
        PlayerEntity player = game().getPlayerInfo();
        change(player);
        game().setPlayerInfo(player);
    }

    static Row line(const std::string& routeId, const std::string& word, const Row& columns = {}) {
        return MasterTables::scriptLine(routeId, word, columns);
    }
    // Numbers the lines in order.
    static void fillLines(sqliteDAO::kTable table, std::vector<Row> lines) {
        for (size_t i = 0; i < lines.size(); ++i)
            lines[i]["talkDetailId"] = std::to_string(i + 1);
        ASSERT_TRUE(MasterTables::fill(table, lines));
    }

    // Opens the scene as the game does, inside its engine scene, and lets it enter.
    template <class T>
    T* show() {
        engine::Scene* wrapper = T::createScene();
        if (!wrapper)
            return nullptr;
        director()->replaceScene(wrapper, 0);
        tick();
        return dynamic_cast<T*>(wrapper->getChildren().front());
    }
    // The game scene inside the running wrapper.
    SceneKell* running() const { return SceneKell::getRunningSceneKell(); }
    TalkScene* talk() const { return dynamic_cast<TalkScene*>(running()); }

    // Ticks until the running talk scene takes the next tap; false if it never did.
    bool waitForTap(int maxTicks = 600) {
        return runUntil([this] { return talk() && talk()->isTapAccepted(); }, maxTicks);
    }
    // A tap on the talk screen, away from its buttons.
    void tapScreen() { tapAt({320, 700}); }
    // Waits for the tap to be taken, then taps: one step of the script.
    void next() {
        ASSERT_TRUE(waitForTap());
        tapScreen();
    }

    engine::Node* comment(const std::string& name) const { return find("//comment")->getChildByName(name); }
    engine::Text* commentText(const std::string& name) const {
        return dynamic_cast<engine::Text*>(comment(name));
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> files;
        for (const auto& effect : engine::AudioEngine::getInstance()->getRecord().effects)
            files.push_back(effect.file);
        return files;
    }

    host::ScriptedHost scripted;
};
