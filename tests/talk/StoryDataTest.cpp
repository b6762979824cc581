/*
 * Checks how stories are found, how their parts are numbered for display and how a watched story
 * is recorded. SetUp() fills the story table with five rows, on which the lookup and numbering
 * tests rest. The other tests write to the player's story table and read it back through both
 * StoryData and the table object, so that the answer given and the row stored are compared.
 */
#include <gtest/gtest.h>

#include <array>

#include "Data/StoryData.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "TalkFixture.h"

namespace {

class StoryDataTest : public TalkFixture {
protected:
    void SetUp() override {
        TalkFixture::SetUp();
        std::vector<Cells> rows;
        // storyId, charaId, stageId, part
        for (const auto& story : std::vector<std::array<int, 4>>{
                 {3, 1, 3, 1}, {4, 1, 3, 2}, {5, 1, 3, 4}, {6, 2, 3, 1}, {7, 1, 4, 3}}) {
            // The route id is ten times the story id, so story 4 has route "40".
            rows.push_back({{"storyId", std::to_string(story[0])},
                            {"charaId", std::to_string(story[1])},
                            {"stageId", std::to_string(story[2])},
                            {"part", std::to_string(story[3])},
                            {"talkRouteId", std::to_string(story[0] * 10)}});
        }
        fill("story", rows);
    }
    static StoryData* stories() { return StoryData::getInstance(); }
};

TEST_F(StoryDataTest, StoryOfACharacterStageAndPart) {
    StoryEntity story;
    stories()->getStoryData(1, 3, 2, story);
    EXPECT_EQ(story.storyId, 4);
    EXPECT_EQ(story.talkRouteId, "40");
    stories()->getStoryData(2, 3, 1, story);
    EXPECT_EQ(story.storyId, 6);
    // A failed lookup leaves the entity as it was, so story 6 from the call before is still there.
    stories()->getStoryData(1, 3, 3, story);  // no such part
    EXPECT_EQ(story.storyId, 6);
}

TEST_F(StoryDataTest, DisplayedPartCountsOnlyThePartsThatHaveAStory) {
    // The number is one more than the count of lower parts with a story: parts 1, 2 and 4 exist
    // here, so part 4 shows as 3.
    EXPECT_EQ(stories()->getDisplayPartNum(1, 3, 1), 1);
    EXPECT_EQ(stories()->getDisplayPartNum(1, 3, 2), 2);
    EXPECT_EQ(stories()->getDisplayPartNum(1, 3, 4), 3);
    EXPECT_EQ(stories()->getDisplayPartNum(2, 3, 4), 2);  // another character's parts do not count
    EXPECT_EQ(stories()->getDisplayPartNum(1, 4, 3), 1);  // nor another stage's
}

TEST_F(StoryDataTest, SavingAWatchedStoryTwiceKeepsOneWatchedRow) {
    EXPECT_FALSE(stories()->hasWatchedRecord(4, false));
    stories()->saveWatchedStory(4);
    stories()->saveWatchedStory(4);
    const auto rows = PlayerStoryDAO::getInstance()->getAllData();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("storyId"), "4");
    EXPECT_EQ(rows[0].at("routeId"), "0");
    // The three values are strings, so + joins them and "000" means that each is "0".
    EXPECT_EQ(rows[0].at("isSelect_a") + rows[0].at("isSelect_b") + rows[0].at("isSelect_c"), "000");
    // The record must outlast a restart, and creating the player tables again must not clear it.
    restartProcess();
    createPlayerTables();
    EXPECT_TRUE(stories()->hasWatchedRecord(4, true));
}

TEST_F(StoryDataTest, AnUnwatchedRowBecomesWatched) {
    PlayerStoryDAO* playerStories = PlayerStoryDAO::getInstance();
    playerStories->insertDataBySentence({"storyId", "routeId", "isWatched"}, {"5", "50", "0"});
    playerStories->initStoryIds();
    // With false any row for the story counts; with true it must also be marked as watched.
    EXPECT_TRUE(stories()->hasWatchedRecord(5, false));
    EXPECT_FALSE(stories()->hasWatchedRecord(5, true));
    stories()->saveWatchedStory(5);
    EXPECT_TRUE(stories()->hasWatchedRecord(5, true));
    // The existing row was updated; a second one would make the count 2.
    EXPECT_EQ(playerStories->countAlldata(), 1);

    stories()->saveWatchedStory(0);  // what an empty story record carries
    EXPECT_EQ(playerStories->countAlldata(), 1);
    EXPECT_TRUE(logged("story id 0 cannot be recorded as watched"));
}

}  // namespace
