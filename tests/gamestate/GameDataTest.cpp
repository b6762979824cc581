/*
 * Exercises the game state as it is loaded from the player and master tables, used for decisions
 * and written back. Tests edit rows first and then call initGame(), because rows are taken over
 * when they are read; loadSubMaster() and loadBaseDB() do the same for single tables. Comparing
 * getPlayerInfo() with storedPlayer() tells the record in memory from the saved one. The derived
 * fixtures use the same world for the review prompt and the pacing of ads.
 */
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "GameStateFixture.h"

namespace {

class GameDataTest : public GameStateFixture {};

TEST_F(GameDataTest, InitLoadsTheRowsOfThePlayersStageAndCharacter) {
    // Set before initGame(), since the character row is chosen from the player's column while
    // loading. The stage 3 expected below comes from the base fixture.
    setPlayerColumn("charaId", "2");
    initGame();
    EXPECT_EQ(game().getPlayerInfo().id, 1);
    EXPECT_EQ(game().getStageInfo().stageId, 3);
    EXPECT_EQ(game().getCharaInfo().charaId, 2);
    EXPECT_EQ(game().getImobileIdInfo().interstitialSpotId, 200011);
    EXPECT_EQ(game().getSettingInfo().reviewGrade, 2);
    EXPECT_EQ(game().getPlayerSettingInfo().id, 1);
    EXPECT_EQ(game().getCareWordInterval(), 5);
}

TEST_F(GameDataTest, ANewAppVersionReopensTheReviewPrompt) {
    // The scripted host reports 1.2.0, so any other recorded version makes this launch an update.
    setPlayerColumn("old_app_ver", "1.0.0");
    setPlayerColumn("isReview", "1");
    setPlayerColumn("notReview", "1");
    initGame();
    EXPECT_TRUE(game().versionUpdated);
    EXPECT_FALSE(game().getPlayerInfo().isReview);
    // The reset is already in the table although no save was called: init() writes it itself.
    EXPECT_FALSE(storedPlayer().isReview);
    EXPECT_FALSE(storedPlayer().notReview);
    EXPECT_EQ(storedPlayer().old_app_ver, "1.2.0");
    EXPECT_EQ(game().getOldAppVer(), "1.2.0");

    // The flag is cleared by hand so that a second init() has to leave it false. It finds 1.2.0
    // recorded, sees no update, and so keeps the declined answer.
    game().versionUpdated = false;
    game().setReviewStatus(GameData::kReviewStatusDeclined);
    initGame();
    EXPECT_FALSE(game().versionUpdated);
    EXPECT_TRUE(storedPlayer().notReview);
}

TEST_F(GameDataTest, AVersionChangeDuringTheTutorialIsNoUpdate) {
    setPlayerColumn("tutorialPhase", "1");
    initGame();
    EXPECT_FALSE(game().versionUpdated);
    // The version is recorded even in the tutorial, so the same difference does not show up as an
    // update on a later launch.
    EXPECT_EQ(storedPlayer().old_app_ver, "1.2.0");
}

// The largest room of any stage bounds a saved list, so that a list grown without bound is not
// written back at every save.
TEST_F(GameDataTest, ASavedRoomListLoadsNoMoreThanTheLargestStageHolds) {
    // The bound is the largest item_max among the rows, 1500 here. Neither the first row's 10 nor
    // the row without a value may lower it.
    ASSERT_TRUE(
        MasterTables::fill(sqliteDAO::kTableStage, {{{"item_max", "10"}}, {{"item_max", "1500"}}, {}}));
    // Tags run from 0 to 3999. The list is cut at its end, so the first 1500 stay and the last tag
    // is 1499.
    for (int tag = 0; tag < 4000; ++tag)
        room().addMainSceneItem({tag, 0, 0, 1, 1, 2, 3});
    setPlayerColumn("mainSceneItems", room().serializeMainSceneItemList());
    initGame();
    EXPECT_EQ(room().getMainSceneItemList().size(), 1500u);
    game().updatePlayerInfo();
    // The limit passed here is far above the list's size, so the count shows what was really
    // written and not what this parse cut off.
    room().parseMainSceneItemList(PlayerDAO::getInstance()->getMainViewItemsInfo(), 100000);
    EXPECT_EQ(room().getMainSceneItemList().size(), 1500u);
    EXPECT_EQ(room().getMainSceneItemList().back().tag, 1499);
}

TEST_F(GameDataTest, OnlyTheFirstPlayerRowIsAccepted) {
    initGame();
    PlayerEntity other = game().getPlayerInfo();
    // An id other than 1 makes setPlayerInfo() refuse the whole record, so the care points below
    // stay at 0 as well.
    other.id = 2;
    other.carePoint = 999;
    game().setPlayerInfo(other);
    EXPECT_TRUE(logged("Classes/Data/GameData.cpp function:setPlayerInfo line:717"));
    EXPECT_EQ(game().getPlayerInfo().carePoint, 0);
}

TEST_F(GameDataTest, NothingIsSavedBeforeTheRecordIsLoaded) {
    setPlayerColumn("mainSceneItems", R"([{"tag":"1000","itemId":"1","x":"1","y":"1","ZOrder":"1"}])");
    setPlayerColumn("carePoint", "5");
    // At this point the record in memory is still unloaded. Writing it would replace the five
    // points and the room saved in the table with empty values.
    game().updatePlayerInfo();
    EXPECT_TRUE(logged("Classes/Data/GameData.cpp function:updatePlayerInfo"));
    EXPECT_EQ(storedPlayer().carePoint, 5);
    // Loading afterwards still finds the saved item, which shows that the refused save left the
    // room column alone too.
    initGame();
    EXPECT_EQ(room().getMainSceneItemNum(), 1);
}

TEST_F(GameDataTest, MasterVersionsDecideFirstGameAndUpdates) {
    initGame();
    EXPECT_TRUE(game().isFirstGame());
    EXPECT_TRUE(game().checkMaster(kMasterTypeTalk));
    EXPECT_TRUE(logged("Classes/Data/GameData.cpp function:checkMaster line:328"));

    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableSubMaster, {{{"name", "install_app"}, {"masterVer", "1"}},
                                                                {{"name", "setting"}, {"masterVer", "2"}},
                                                                {{"name", "word"}, {"masterVer", "1"}},
                                                                {{"name", "talk"}, {"masterVer", "3"}},
                                                                {{"name", "story"}, {"masterVer", "1"}}}));
    // The new rows are not seen until the list is loaded again.
    game().loadSubMaster();
    EXPECT_TRUE(game().checkMaster(kMasterTypeTalk));
    // The story version is left out on purpose: isFirstGame() has to stay true until every one of
    // these five masters has a recorded user version.
    for (kMasterType type : {kMasterTypeApp, kMasterTypeSetting, kMasterTypeWord, kMasterTypeTalk})
        game().updateUserMasterVer(type);
    EXPECT_FALSE(game().checkMaster(kMasterTypeTalk));
    EXPECT_TRUE(game().isFirstGame());
    game().updateUserMasterVer(kMasterTypeStory);
    EXPECT_FALSE(game().isFirstGame());
}

TEST_F(GameDataTest, DebugMasterReadFollowsTheBaseRow) {
    initGame();
    game().loadBaseDB();
    EXPECT_FALSE(game().getDbgMasterRead());
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableBase, {{{"targetVer", "0"}, {"d_masterRead", "on"}}}));
    // The flag is taken from the row at loading time, so the changed row needs a second load.
    game().loadBaseDB();
    EXPECT_TRUE(game().getDbgMasterRead());
}

// One state of the game and the expected answer. The progress flags come first, then the
// conditions that can hold the prompt back.
struct ReviewCase {
    const char* name;
    bool afterStageUp, afterStoryPart;
    int tutorialPhase;
    // Only an earlier review blocks the prompt; a declined one does not.
    bool reviewed, declined;
    // The character's id is measured against the review grade of 2: ids 2 and 3 pass, and 1 is too
    // low.
    int charaId, feverRequested;
    bool prompt;
};

class ReviewTest : public GameDataTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewTest, PromptAfterProgressOnly) {
    const ReviewCase& c = GetParam();
    // Runs before the case is applied, because loading would overwrite the player fields set
    // below.
    initGame();  // reviewGrade 2
    changePlayer([&](PlayerEntity& p) {
        p.tutorialPhase = c.tutorialPhase;
        p.isReview = c.reviewed;
        p.notReview = c.declined;
        p.charaId = c.charaId;
    });
    game().afterStageUp = c.afterStageUp;
    game().afterStoryPart = c.afterStoryPart;
    game().feverRequested = c.feverRequested;
    EXPECT_EQ(game().canReview(), c.prompt);
}

// Each case that expects no prompt differs from AfterStageUp in a single field, so a failure
// points to the one condition that was missed.
INSTANTIATE_TEST_SUITE_P(
    States, ReviewTest,
    ::testing::Values(ReviewCase{"AfterStageUp", true, false, 6, false, false, 2, 0, true},
                      ReviewCase{"AfterStoryPart", false, true, 5, false, false, 3, 0, true},
                      ReviewCase{"DeclinedStillAsks", true, false, 6, false, true, 2, 0, true},
                      ReviewCase{"NoProgress", false, false, 6, false, false, 2, 0, false},
                      ReviewCase{"InTutorial", true, false, 4, false, false, 2, 0, false},
                      ReviewCase{"Reviewed", true, false, 6, true, false, 2, 0, false},
                      ReviewCase{"BelowReviewGrade", true, false, 6, false, false, 1, 0, false},
                      ReviewCase{"FeverComing", true, false, 6, false, false, 2, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

class InterstitialPacingTest : public GameDataTest {
protected:
    // The values are column texts, as the table holds them. They must be in place before
    // initGame(), which reads the setting row.
    void withSetting(const char* rate, const char* seconds, const char* removals) {
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableSetting, {{{"interstitial_ad_rate", rate},
                                                                   {"interstitial_ad_inerval_sec", seconds},
                                                                   {"interstitial_ad_inerval_num", removals},
                                                                   {"event_fever", "2"}}}));
        initGame();
    }
};

TEST_F(InterstitialPacingTest, TheFirstChanceDrawsThenTheIntervalPaces) {
    // A rate of 1.0 makes the first draw certain, so the test does not depend on chance.
    withSetting("1.0", "180", "3");
    EXPECT_TRUE(game().canShowInterstitialAd());
    EXPECT_FALSE(game().firstInterstitialChance);
    EXPECT_EQ(game().getPlayerInfo().lastAdDisplayedAt, now());
    // Exactly 180 s is not enough: the interval has to be exceeded, so the ad is due at 181 s.
    setClock(now() + 180);
    EXPECT_FALSE(game().canShowInterstitialAd());
    setClock(now() + 1);
    EXPECT_TRUE(game().canShowInterstitialAd());
    game().isFever = true;
    EXPECT_FALSE(game().canShowInterstitialAd());
    game().isFever = false;
    game().setTutorialPhase(GameData::kTutorialPhaseTalk);
    EXPECT_FALSE(game().canShowInterstitialAd());
}

TEST_F(InterstitialPacingTest, ARateOfZeroMissesTheFirstChance) {
    withSetting("0", "180", "3");
    EXPECT_FALSE(game().canShowInterstitialAd());
    // The first chance is used up by the draw itself, even when the draw misses.
    EXPECT_FALSE(game().firstInterstitialChance);
}

TEST_F(InterstitialPacingTest, RemovalsCountOutsideFevers) {
    withSetting("1.0", "180", "3");
    std::vector<bool> due;
    // With a threshold of 3 the third and sixth calls answer true, which shows that the count
    // starts over after each hit.
    for (int i = 0; i < 6; ++i)
        due.push_back(game().increaseInterstitialItemCount());
    EXPECT_EQ(due, (std::vector<bool>{false, false, true, false, false, true}));
    // These two removals stop one short of the threshold. If a fever merely paused the count, the
    // first call after it would be the third and answer true.
    game().increaseInterstitialItemCount();
    game().increaseInterstitialItemCount();
    game().feverRequested = 1;
    EXPECT_FALSE(game().increaseInterstitialItemCount());
    game().feverRequested = 0;
    EXPECT_FALSE(game().increaseInterstitialItemCount());  // the fever started the count again
    EXPECT_FALSE(game().increaseInterstitialItemCount());
    EXPECT_TRUE(game().increaseInterstitialItemCount());
}

TEST_F(InterstitialPacingTest, AnEventFeverIsNewUntilItsVersionIsGranted) {
    withSetting("1.0", "180", "3");
    EXPECT_TRUE(game().canStartEventFever());
    // The setting offers event version 2. Once the player row holds the same number the event
    // counts as granted and does not start again.
    setPlayerColumn("eventFeverVer", "2");
    initGame();
    EXPECT_FALSE(game().canStartEventFever());
}

TEST_F(GameDataTest, PushNeedsALoadedGamePastTheTutorial) {
    initGame();
    EXPECT_FALSE(game().canPush());
    game().setReady(true);
    EXPECT_TRUE(game().canPush());
    game().setTutorialPhase(GameData::kTutorialPhaseMood);
    EXPECT_FALSE(game().canPush());
    // The phase is in the table without a separate save: setTutorialPhase() writes it at once.
    EXPECT_EQ(storedPlayer().tutorialPhase, 2);
    EXPECT_FALSE(game().isAllClearedTutorialFinish());
}

TEST_F(GameDataTest, HistoriesAndGradesReachTheirTables) {
    // The rows mix two types. The list for one type must skip "b" and keep the table's order of
    // the others.
    ASSERT_TRUE(
        MasterTables::fill(sqliteDAO::kTableItemGrade, {{{"type", "1"}, {"count", "1"}, {"title", "a"}},
                                                        {{"type", "0"}, {"count", "1"}, {"title", "b"}},
                                                        {{"type", "1"}, {"count", "5"}, {"title", "c"}}}));
    initGame();
    std::vector<std::string> titles;
    for (const auto& grade : game().getHonorNameListByType(GameData::kHonorTypeTalk))
        titles.push_back(grade.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"a", "c"}));

    // Two entries for id 4 and one for id 5: the count per id gives 2 for the first, and the total
    // over all ids gives 3.
    game().saveTalkHistory(4);
    game().saveTalkHistory(4);
    game().saveTalkHistory(5);
    EXPECT_EQ(game().getPlayerTalkCount(4), 2);
    EXPECT_EQ(game().getPlayerTotalTalkCount(), 3);
    game().saveRemovedItemHistory(9);
    EXPECT_EQ(game().getListenerAppearanceCount(9), 1);

    PlayerSettingEntity setting = game().getPlayerSettingInfo();
    setting.bgm = false;
    game().setPlayerSettingInfo(setting);
    PlayerSettingEntity stored;
    // Read past the game state, straight from the table, to show that setPlayerSettingInfo() has
    // saved and not just changed its own copy.
    PlayerSettingDAO::getInstance()->getEntityData(stored);
    EXPECT_FALSE(stored.bgm);
}

TEST_F(GameDataTest, TheNextLaunchReadsBackTheSavedPlayerAndRoom) {
    initGame();
    changePlayer([](PlayerEntity& p) {
        p.carePoint = 420;
        // Larger than 32 bits can hold, so a narrower type anywhere between record, table and
        // loading would show up.
        p.totalCarePoint = 9000000000;
        p.part = 2;
        p.careCount = 3;
        p.totalCareCount = 77;
        p.tvCount = 2;
        // About two weeks after the starting clock of 1798761600 and so beyond the coming
        // midnight. It still comes back unchanged, because no chance getter, which would bound it,
        // runs in between.
        p.tvRecoverAt = 1800000000;
        p.isDailyShared = false;
        p.dailyShareRecoverAt = 1800003600;
    });
    // Sets the next item time to 0, the paused state, which the last check of this test builds on.
    game().pauseAddNextItem();
    // The values are positional: tag, type and rId come first, and x is the fifth. The half in
    // 320.5 shows whether fractions survive the saved text.
    room().addMainSceneItem({1003, 0, 0, 1, 320.5f, 100, 1036});
    room().addMainSceneItem({1004, 2, 12, 9, 10, 20, 1116});
    game().updatePlayerInfo();

    relaunchOnScriptedHost();
    // The new process starts with nothing in memory, so everything compared below has gone through
    // the tables.
    initGame();
    const PlayerEntity& player = game().getPlayerInfo();
    EXPECT_EQ(player.carePoint, 420);
    EXPECT_EQ(player.totalCarePoint, 9000000000);
    EXPECT_EQ(player.part, 2);
    EXPECT_EQ(player.careCount, 3);
    EXPECT_EQ(player.totalCareCount, 77);
    EXPECT_EQ(player.tvCount, 2);
    EXPECT_EQ(player.tvRecoverAt, 1800000000);
    EXPECT_FALSE(player.isDailyShared);
    EXPECT_EQ(player.dailyShareRecoverAt, 1800003600);
    EXPECT_EQ(player.tutorialPhase, 6);
    EXPECT_FALSE(game().versionUpdated);  // the version was recorded by the first launch
    const auto items = room().getMainSceneItemList();
    // An assertion that stops the test, since the elements are indexed below.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].tag, 1003);
    EXPECT_FLOAT_EQ(items[0].x, 320.5f);
    EXPECT_EQ(items[1].rId, 12);
    EXPECT_EQ(items[1].type, 2);
    EXPECT_EQ(player.nextAddItemTime, now() + 10);  // a paused clock is re-armed at start
}

}  // namespace
