/*
 * Plays stories to their end with taps and checks what they leave behind: the watched record, the
 * player's character, part and points, and the type of the scene that follows. SetUp fills the
 * story tables; playStory, or the test itself, then starts the game state and opens the scene, so
 * rows and player columns have to be in place before that. Taps go through next, which waits until
 * the line accepts one. Outside a replay, the fourth part also needs pressClose before anything is
 * recorded.
 */
#include "Data/StoryData.h"
#include "Element/BaseNode.h"
#include "Scene/MainScene.h"
#include "Scene/StoryScene.h"
#include "TalkSceneFixture.h"

// What the end of a story does: it records the story, moves the gauge's part or the character on,
// and leaves for the room, the tutorial room or the next character's first story.
namespace {

class StoryEndTest : public TalkSceneFixture {
protected:
    void SetUp() override {
        TalkSceneFixture::SetUp();
        // Characters 1 and 3 have all four parts, character 2 its first; each story has two lines,
        // and the last part ends on its share box.
        std::vector<Row> stories;
        std::vector<Row> lines;
        auto addStory = [&](int storyId, int charaId, int part) {
            const std::string route = std::to_string(1000 + storyId);
            stories.push_back({{"storyId", std::to_string(storyId)},
                               {"stageId", "3"},
                               {"charaId", std::to_string(charaId)},
                               {"part", std::to_string(part)},
                               {"talkRouteId", route}});
            lines.push_back(line(route, "はじめ" + std::to_string(storyId)));
            lines.push_back(line(route + ".1", "おわり", {{"textbox_anim", part == 4 ? "share" : "none"}}));
        };
        // Parts 1 to 4 become stories 3, 6, 9 and 12 for character 1 and 5, 8, 11 and 14 for
        // character 3. The ids never collide, also not with character 2's story 4, so a test can
        // tell by the id alone which story was picked.
        for (int part = 1; part <= 4; ++part) {
            addStory(3 * part, 1, part);
            addStory(3 * part + 2, 3, part);
        }
        addStory(4, 2, 1);
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableStory, stories));
        // The lines of all stories go in with one call, because fillLines numbers its rows from 1
        // each time.
        fillLines(sqliteDAO::kTableStoryTalkDetail, lines);
    }
    // The game started with the player at that character, gauge points and story part.
    StoryScene* playStory(int charaId, int64_t carePoint, int part) {
        // The character is written to the stored column before initGame, while points and part are
        // changed on the running game afterwards. The part counts from 0 here: 0 plays a
        // character's part 1, and 3 plays part 4.
        setPlayerColumn("charaId", std::to_string(charaId));
        initGame();
        changePlayer([&](PlayerEntity& player) {
            player.carePoint = carePoint;
            player.part = part;
        });
        return show<StoryScene>();
    }
    bool watched(int storyId) { return StoryData::getInstance()->hasWatchedRecord(storyId, true); }
    // Ticks until another scene runs; its type, or -1.
    long sceneAfterTheWhiteOut(SceneKell* from) {
        // If the wait ends with the same scene still running, the -1 matches no expected scene
        // type and fails the caller's check.
        runUntil([&] { return running() != from; });
        return running() == from ? -1 : running()->getSceneType();
    }
    void pressClose() {
        advance(0.6);  // past the tap guard and the share box's entrance
        tap(find("//btn_challenge_2"));
    }
};

TEST_F(StoryEndTest, APartEndsWithItsLastLineAndTheRoomOpensAtTheNextPart) {
    StoryScene* story = playStory(1, 0, 0);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getStory().storyId, 3);
    EXPECT_EQ(engine::AudioEngine::getInstance()->getRecord().music, StoryScene::kMusic);
    EXPECT_EQ(game().getScreen(), "main_screen");
    EXPECT_EQ(game().offerSpeedUpVideo, 1);
    // Two lines take two taps: the first moves from 1003 to 1003.1, the second ends the story.
    next();
    next();
    EXPECT_TRUE(story->isFinished());
    EXPECT_TRUE(watched(3));
    EXPECT_EQ(game().getPlayerInfo().part, 1);
    EXPECT_EQ(sceneAfterTheWhiteOut(story), SceneKell::kSceneMain);
    // The room comes behind the white curtain, which it then lifts.
    EXPECT_NE(running()->getBaseNode()->getChildByTag(MainScene::kCurtainTag), nullptr);
}

TEST_F(StoryEndTest, TheLastPartWaitsForTheCloseButtonAndOpensTheNextCharactersFirstStory) {
    StoryScene* story = playStory(1, 1000, 3);
    ASSERT_EQ(story->getStory().storyId, 12);
    next();
    next();
    // Even two seconds after the last tap the story neither leaves nor counts as watched; both
    // hang on the close button.
    advance(2.0);
    EXPECT_EQ(running(), story);
    EXPECT_FALSE(watched(12));
    pressClose();
    EXPECT_TRUE(watched(12));
    EXPECT_TRUE(game().afterStageUp);
    const PlayerEntity& player = game().getPlayerInfo();
    // Moving on resets the part and both point counters, which is why the next scene plays story
    // 4, the first part of character 2.
    EXPECT_EQ(player.charaId, 2);
    EXPECT_EQ(player.part, 0);
    EXPECT_EQ(player.carePoint, 0);
    EXPECT_EQ(player.totalCarePoint, 0);
    pressClose();  // while the screen whitens: nothing more
    // Handling the second press like the first could move the player on again, so the character is
    // checked once more.
    EXPECT_EQ(game().getPlayerInfo().charaId, 2);
    EXPECT_EQ(sceneAfterTheWhiteOut(story), SceneKell::kSceneStory);
    EXPECT_EQ(dynamic_cast<StoryScene*>(running())->getStory().storyId, 4);
}

TEST_F(StoryEndTest, TheLastCharactersFullGaugeClearsTheGame) {
    // No character follows number 3, so charaId stays as it is, gameCleared is set and the room
    // opens instead of another story.
    StoryScene* story = playStory(3, 3000, 3);
    ASSERT_EQ(story->getStory().storyId, 14);
    next();
    next();
    pressClose();
    EXPECT_TRUE(game().gameCleared);
    EXPECT_EQ(game().getPlayerInfo().charaId, 3);
    EXPECT_EQ(sceneAfterTheWhiteOut(story), SceneKell::kSceneMain);
}

TEST_F(StoryEndTest, AfterThePrologueTheFirstStoryPlaysAndTheTutorialRoomOpens) {
    // The stage has to change before playStory starts the game state. At stage 1 the place passed
    // in, character 2 with part 2, gives way to character 1's first part, so story 3 plays.
    setPlayerColumn("stageId", "1");
    StoryScene* story = playStory(2, 0, 2);
    EXPECT_EQ(story->getStory().storyId, 3);
    EXPECT_EQ(game().getPlayerInfo().charaId, 1);
    next();
    next();
    EXPECT_EQ(game().getPlayerInfo().part, 1);
    EXPECT_EQ(sceneAfterTheWhiteOut(story), SceneKell::kSceneTutorialMain);
}

TEST_F(StoryEndTest, AReplayOfTheLastPartShowsNoShareBoxRecordsNothingAndLeavesAtItsEnd) {
    initGame();
    game().storyFromAlbum = true;
    game().storyToReplay.charaId = 1;
    game().storyToReplay.stageId = 3;
    // Here the part counts from 1: 4 picks story 12, which normal play reaches with the player's
    // part at 3.
    game().storyToReplay.part = 4;
    StoryScene* story = show<StoryScene>();
    ASSERT_EQ(story->getStory().storyId, 12);
    EXPECT_EQ(game().offerSpeedUpVideo, 0);
    next();
    // Waiting and tapping are separate steps here, unlike in next, so that the share button can be
    // checked while the last line is still up.
    ASSERT_TRUE(waitForTap());
    EXPECT_FALSE(find("//btn_twitter")->isVisible());
    tapScreen();
    EXPECT_TRUE(game().openAlbumOnReturn);
    EXPECT_FALSE(game().storyFromAlbum);
    EXPECT_EQ(sceneAfterTheWhiteOut(story), SceneKell::kSceneAlbum);
    EXPECT_FALSE(StoryData::getInstance()->hasWatchedRecord(12, false));
}

TEST_F(StoryEndTest, AStoryAnswersItsOwnQuestionsWithTheFirstChoice) {
    // This replaces the lines from SetUp, while story 3 keeps its row and still starts at route
    // 1003.
    fillLines(
        sqliteDAO::kTableStoryTalkDetail,
        {line("1003", "どっち？"), line("1003.1", "えらんで", {{"choice_a", "みぎ"}, {"choice_b", "ひだり"}}),
         line("1003.1.A", "みぎへ"), line("1003.1.B", "ひだりへ")});
    playStory(1, 0, 0);
    // One tap is enough: it leads from 1003 to the question at 1003.1, which answers itself and
    // passes straight on to the A branch.
    next();
    EXPECT_EQ(talk()->getCurrentRouteId(), "1003.1.A");
    EXPECT_EQ(commentText("Text_com")->getString(), "みぎへ");
}

TEST_F(StoryEndTest, WithoutAStoryOneEmptyLineShowsAndTheFirstTapEndsIt) {
    // The lookup finds no row and leaves storyId at 0, yet the normal ending still runs, so the
    // player gets back to the room.
    StoryScene* story = playStory(2, 0, 1);  // character 2 has no second part
    EXPECT_EQ(story->getStory().storyId, 0);
    EXPECT_EQ(commentText("Text_com")->getString(), "");
    next();
    EXPECT_TRUE(story->isFinished());
    EXPECT_EQ(sceneAfterTheWhiteOut(story), SceneKell::kSceneMain);
}

}  // namespace
