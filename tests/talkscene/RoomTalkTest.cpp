#include "../room/MainSceneFixture.h"
#include "Scene/SparvoChanceScene.h"
#include "Utils/SoundManager.h"

// The room's move to the quiz talk: built first, and when no talk can be drawn the room stays.
namespace {

class RoomTalkTest : public MainSceneFixture {
protected:
    const engine::AudioEngine::Record& audio() const {
        return engine::AudioEngine::getInstance()->getRecord();
    }
};

TEST_F(RoomTalkTest, WithNoTalkToDrawTheRoomStaysAsItWasWithItsChances) {
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableTalk, {}));
    MainScene* scene = enterRoom();
    advance(1.0);
    const int chances = game().getTalkRemainCount();
    clearLog();
    scene->moveToSparvoChanceScene();
    EXPECT_EQ(audio().music, MainScene::kRoomMusic);  // the quiz music it had faded in is gone
    EXPECT_EQ(game().currentBgmFile, MainScene::kRoomMusic);
    EXPECT_FALSE(scene->isMoving());
    advance(1.0);
    EXPECT_EQ(room(), scene);
    EXPECT_EQ(game().getTalkRemainCount(), chances);
    EXPECT_EQ(game().getPlayerInfo().talkCount, 0);
    EXPECT_TRUE(logged("Classes/Scene/SparvoChanceScene.cpp function:init line:"));
    EXPECT_EQ(host.argsOf("sendEvent").back(),
              (host::HostArgs{"crash - no sparvo chance", "no_sparvo_chance", "0"}));

    // The room goes on: a talk drawn later opens the quiz.
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableTalk, {{{"talkId", "1"},
                                                            {"stageId", "3"},
                                                            {"charaId", "1"},
                                                            {"routeId", "101"},
                                                            {"correctAnswer", "A"},
                                                            {"rarity", "1"},
                                                            {"earnedCount", "30"},
                                                            {"type", "N"}}}));
    scene->moveToSparvoChanceScene();
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<SparvoChanceScene*>(SceneKell::getRunningSceneKell()); }));
    EXPECT_EQ(game().currentBgmFile, MainScene::kQuizMusic);
}

}  // namespace
