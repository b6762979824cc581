/*
 * Checks the ways in and out of the room: the gauge sending the player to a story, the album
 * behind the curtain, and a return behind it. What happens depends on state set before
 * enterRoom(), namely the player record, the watched stories and GameData's flags. The running
 * scene's type then shows whether a move took place.
 */
#include <engine/TextureCache.h>

#include "Data/StoryData.h"
#include "Element/Talk/TalkCurtain.h"
#include "MainSceneFixture.h"

namespace {

class MainSceneNavigationTest : public MainSceneFixture {};

constexpr const char* kCurtainPicture = "curtain.png";

// 340 of character 1's 1000 points is 34 %: the second part, whose story is not watched yet.
TEST_F(MainSceneNavigationTest, AGaugeAtANewPartMovesToItsStoryFromStageThreeOn) {
    struct Case {
        int stage;
        bool cleared;  // a cleared game plays no more stories
        bool moves;
    };
    for (const Case& c : {Case{2, false, false}, Case{3, true, false}, Case{3, false, true}}) {
        SCOPED_TRACE(std::to_string(c.stage) + (c.cleared ? " cleared" : ""));
        // The part is set back to 1 in each round, since a round may change the player's progress.
        changePlayer([&](PlayerEntity& p) {
            p.stageId = c.stage;
            p.part = 1;
            p.carePoint = 340;
        });
        game().gameCleared = c.cleared;
        enterRoom();
        advance(3.0);
        EXPECT_EQ(runningType(), c.moves ? SceneKell::kSceneStory : SceneKell::kSceneMain);
    }
}

TEST_F(MainSceneNavigationTest, AWatchedStoryOnlyAdvancesThePart) {
    // Story 6 is character 1's second part by the fixture's formula, 2 + 1 + 3 * 1, the one that
    // 340 points would otherwise open.
    StoryData::getInstance()->saveWatchedStory(6);
    changePlayer([](PlayerEntity& p) {
        p.part = 1;
        p.carePoint = 340;
    });
    enterRoom();
    advance(3.0);
    EXPECT_EQ(runningType(), SceneKell::kSceneMain);
    EXPECT_EQ(game().getPlayerInfo().part, 2);
}

TEST_F(MainSceneNavigationTest, TheAlbumOpensBehindTheCurtainAndAnUnknownMoveStaysInTheRoom) {
    MainScene* scene = enterRoom();
    clearLog();
    scene->moveScene(3);
    EXPECT_TRUE(logged("Scene/MainScene.cpp function:onMoveScene line:318"));
    EXPECT_FALSE(scene->isMoving());  // the way to the album stays open
    tap(scene->getButton(MainScene::kButtonAlbum));
    ASSERT_NE(scene->getTalkCurtain(), nullptr);
    EXPECT_EQ(host.countCalls("hideImobileNative"), 1);
    ASSERT_TRUE(runUntil([&] { return runningType() == SceneKell::kSceneAlbum; }, 120));
}

TEST_F(MainSceneNavigationTest, ARoomReachedBehindTheCurtainUncoversAndThenShowsItsAdvertising) {
    // The flag is used up on entry, so a later room opens without the curtain.
    game().returnWithCurtain = true;
    MainScene* scene = enterRoom();
    EXPECT_FALSE(game().returnWithCurtain);
    EXPECT_NE(scene->getBaseNode()->getChildByTag(MainScene::kCurtainTag), nullptr);
    EXPECT_EQ(host.countCalls("showImobileNative"), 0);
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    EXPECT_NE(textures->getTextureForKey(kCurtainPicture), nullptr);
    ASSERT_TRUE(runUntil(
        [&] { return scene->getBaseNode()->getChildByTag(MainScene::kCurtainTag) == nullptr; }, 120));
    EXPECT_EQ(host.countCalls("showImobileNative"), 1);
    advance(0.1);
    // The texture is checked a little after the curtain node has gone, because it leaves the cache
    // later than the node leaves the room.
    EXPECT_EQ(textures->getTextureForKey(kCurtainPicture), nullptr);  // a screen's worth of pixels
}

}  // namespace
