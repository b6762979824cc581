/*
 * Follows a character's progress from care points to gauge percentage, story part and finally the
 * next character. The fixture stores two stories, then startWithSpans fills the character table
 * and starts the game on it; setPoints afterwards puts the player at a chosen place on the gauge.
 * The tests compare the running game with the stored player row, since a step forward has to reach
 * both.
 */
#include "Data/StoryData.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "GameStateFixture.h"

namespace {

class ProgressTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        // Character 1 has stories for parts 2 and 4 only; the gap at part 3 is used below to see a
        // part pass without a story.
        ASSERT_TRUE(
            MasterTables::fill(sqliteDAO::kTableStory,
                               {{{"storyId", "10"}, {"charaId", "1"}, {"stageId", "3"}, {"part", "2"}},
                                {{"storyId", "11"}, {"charaId", "1"}, {"stageId", "3"}, {"part", "4"}}}));
    }
    // The counts are running totals over the characters, one row for each in the order of charaId.
    // The table has to be filled before initGame, so that the game starts with these spans.
    void startWithSpans(const std::vector<std::string>& unlockCounts) {
        std::vector<MasterTables::Row> rows;
        for (const auto& counts : unlockCounts)
            rows.push_back({{"unlockCounts", counts}});
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableChara, rows));
        initGame();
    }
    void setPoints(int64_t carePoint, int part) {
        changePlayer([&](PlayerEntity& p) {
            p.carePoint = carePoint;
            p.part = part;
        });
    }
};

struct GaugeCase {
    int64_t points;
    float percent;
    int part;
};

class GaugeTest : public ProgressTest, public ::testing::WithParamInterface<GaugeCase> {};

// The percentage is cut to a whole number before the part is chosen: 3299 of 10000 gives 32.99,
// then 32, which is still part 1, while 3300 gives 33 and part 2. Points beyond the span stay at
// 100.
TEST_P(GaugeTest, PercentAndStoryPart) {
    startWithSpans({"10000"});
    const GaugeCase& c = GetParam();
    EXPECT_FLOAT_EQ(game().getPointGuagePercent(c.points), c.percent);
    EXPECT_EQ(
        GameData::getStoryPartFromGaugePercentage(static_cast<int>(game().getPointGuagePercent(c.points))),
        c.part);
}

INSTANTIATE_TEST_SUITE_P(Points, GaugeTest,
                         ::testing::Values(GaugeCase{0, 0, 1}, GaugeCase{3299, 32.99f, 1},
                                           GaugeCase{3300, 33, 2}, GaugeCase{6599, 65.99f, 2},
                                           GaugeCase{6600, 66, 3}, GaugeCase{9999, 99.99f, 3},
                                           GaugeCase{10000, 100, 4}, GaugeCase{25000, 100, 4}),
                         [](const auto& info) { return "points" + std::to_string(info.param.points); });

TEST_F(ProgressTest, PartThresholdsAndTheirPercentages) {
    EXPECT_EQ(GameData::getStoryPartFromGaugePercentage(-1), 0);
    // Parts 1 and 5 have no threshold of their own and give 0.
    for (auto [part, percent] : {std::pair{2, 33.0f}, {3, 66.0f}, {4, 100.0f}, {1, 0.0f}, {5, 0.0f}})
        EXPECT_FLOAT_EQ(GameData::getGaugeParcentageFromStoryPart(part), percent) << part;
}

// A span of 0 must not be divided by: the gauge counts as full at any points, and an award passes
// uncut.
TEST_F(ProgressTest, ACharacterWithoutASpanShowsAFullGauge) {
    startWithSpans({"0"});
    EXPECT_EQ(game().getUnlockCountsInGrade(), 0);
    EXPECT_FLOAT_EQ(game().getPointGuagePercent(0), 100);
    EXPECT_FLOAT_EQ(game().getPointGuagePercent(50), 100);
    EXPECT_EQ(game().clampAddPoint(50), 50);
}

// Character 3 has 6000 - 3000 = 3000 points to fill, and the first character counts from 0.
TEST_F(ProgressTest, EachCharactersSpanIsTheStepFromThePreviousOne) {
    startWithSpans({"1000", "3000", "6000"});
    EXPECT_EQ(game().getUnlockCountsInGrade(), 1000);
    setPlayerColumn("charaId", "3");
    // The column was changed in the stored row, so the game has to start again to take it up.
    initGame();
    EXPECT_EQ(game().getUnlockCountsInGrade(), 3000);
}

struct ClampCase {
    const char* name;
    int64_t carePoint, add, granted;
};

class ClampTest : public ProgressTest, public ::testing::WithParamInterface<ClampCase> {};

// An award may cross one part threshold but not two. With a span of 1000, 300 + 400 = 700 would
// pass both 330 and 660, so it stops at 659 and grants 359; 300 + 200 = 500 passes only 330 and is
// kept. From 650 the stop is 999, which grants 349.
TEST_P(ClampTest, AnAwardCannotSkipAStoryPart) {
    startWithSpans({"1000"});
    const ClampCase& c = GetParam();
    setPoints(c.carePoint, 0);
    EXPECT_EQ(game().clampAddPoint(c.add), c.granted);
}

INSTANTIATE_TEST_SUITE_P(Awards, ClampTest,
                         ::testing::Values(ClampCase{"ThirtyToSeventyStopsBelowSixtySix", 300, 400, 359},
                                           ClampCase{"ThirtyToFiftyIsKept", 300, 200, 200},
                                           ClampCase{"ZeroToFullStopsBelowSixtySix", 0, 1000, 659},
                                           ClampCase{"SixtyFiveToFullStopsBelowFull", 650, 400, 349},
                                           ClampCase{"SeventyToFullIsKept", 700, 400, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, AStoryWaitsForTheReachedPartUntilItIsWatched) {
    startWithSpans({"1000", "3000"});
    // 400 of 1000 points is 40 percent, so part 2 is reached and its story 10 is due. Until that
    // is watched, canNextStage answers true and leaves the part at 1.
    setPoints(400, 1);
    EXPECT_TRUE(game().canNextStage());
    EXPECT_EQ(game().getPlayerInfo().part, 1);

    StoryData::getInstance()->saveWatchedStory(10);
    EXPECT_TRUE(StoryData::getInstance()->hasWatchedRecord(10, true));
    // With the story watched, asking is not a plain query: the part has moved to 2 and is stored
    // when the answer comes back.
    EXPECT_FALSE(game().canNextStage());
    EXPECT_EQ(game().getPlayerInfo().part, 2);
    EXPECT_EQ(storedPlayer().part, 2);

    setPoints(700, 2);  // part 3 has no story: the part moves on at once
    EXPECT_FALSE(game().canNextStage());
    EXPECT_EQ(storedPlayer().part, 3);

    setPoints(1000, 3);
    EXPECT_TRUE(game().canNextStage());
    // setNextPart moves the part on without a watched record for story 11; at part 4 nothing is
    // left to wait for.
    game().setNextPart();
    EXPECT_EQ(storedPlayer().part, 4);
    EXPECT_FALSE(game().canNextStage());
}

TEST_F(ProgressTest, NoStoryBeforeTheTutorialIsFinished) {
    startWithSpans({"1000"});
    game().setTutorialPhase(GameData::kTutorialPhaseTalk);
    // The same points make a story due in the test above; here the tutorial phase alone holds it
    // back.
    setPoints(400, 1);
    EXPECT_FALSE(game().canNextStage());
    EXPECT_EQ(game().getPlayerInfo().part, 1);
}

TEST_F(ProgressTest, TheNextCharacterStartsAFreshGaugeAndKeepsTheTotals) {
    startWithSpans({"1000", "3000", "6000"});
    changePlayer([](PlayerEntity& p) {
        p.carePoint = 1000;
        p.totalCarePoint = 1200;
        p.part = 4;
        p.talkCount = 2;
    });
    // The gauge, part and talk count start again at 0, while totalCarePoint stays at 1200. The new
    // span is 3000 - 1000 = 2000.
    game().setNextStage(true, 3600, 1200, 7);
    const PlayerEntity& player = game().getPlayerInfo();
    EXPECT_EQ(player.charaId, 2);
    EXPECT_EQ(player.carePoint, 0);
    EXPECT_EQ(player.part, 0);
    EXPECT_EQ(player.talkCount, 0);
    EXPECT_EQ(player.talkRecoverAt, now());
    EXPECT_EQ(player.totalCarePoint, 1200);
    EXPECT_EQ(game().getCharaInfo().charaId, 2);
    EXPECT_EQ(game().getUnlockCountsInGrade(), 2000);
    ASSERT_TRUE(PlayerCharaDAO::getInstance()->hasRecord(2));
}

TEST_F(ProgressTest, TheLastCharacterStaysAndClearsTheGame) {
    startWithSpans({"1000", "3000", "6000"});
    setPlayerColumn("charaId", "3");
    initGame();
    EXPECT_EQ(game().getFinalCharaId(), 3);
    setPoints(3000, 4);
    EXPECT_TRUE(game().isGameCleared(4));
    EXPECT_FALSE(game().isGameCleared(3));
    // With no character after 3, the call changes neither the character nor the points and adds no
    // record for a character 4.
    game().setNextStage(true, 1, 2, 3);
    EXPECT_EQ(game().getPlayerInfo().charaId, 3);
    EXPECT_EQ(game().getPlayerInfo().carePoint, 3000);
    EXPECT_FALSE(PlayerCharaDAO::getInstance()->hasRecord(4));
}

}  // namespace
