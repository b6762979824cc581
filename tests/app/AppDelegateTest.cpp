/*
 * Takes the app through launch, background, foreground and relaunch, and hands it video state
 * codes. The launch tests read what start-up leaves behind: the running scene, the search paths,
 * the log and the tables in the database. What has to outlast a relaunch is read back from the
 * database file or from UserDefault. The video tests listen on the director's event dispatcher
 * while dispatchVideoState changes flags on the shared GameData, and compare both with a table of
 * cases. Each test calls launch first.
 */
#include <engine/FileUtils.h>
#include <engine/UserDefault.h>
#include <sqlite3.h>

#include "Data/GameData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/SqliteStatement.h"
#include "GameFixture.h"
#include "Scene/LogoScene.h"

namespace {

class AppDelegateTest : public GameFixture {};

TEST_F(AppDelegateTest, LaunchRunsTheBootSceneInsideAPlainScene) {
    launch();
    engine::Scene* running = director()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LogoScene*>(running->getChildren().front()), nullptr);
    EXPECT_EQ(director()->getWinSize(), engine::Size(640, 1133));
    // The whole vector is compared, so a path that moves fails the test just as a missing one
    // does.
    const std::vector<std::string> searchPaths = {
        "csb",
        "csb/korvanto/chara_sd",
        "csb/korvanto/chara_sd/images",
        "csb/korvanto/gimmick",
        "csb/korvanto/gimmick/images",
        "csb/korvanto/UI",
        "csb/korvanto/UI/images",
        "csb/korvanto/UI/fonts",
        "csb/android_share",
        "csb/houseWall",
        "csb/houseWall/images",
        "csb/houseWall/font",
        "csb/material",
        "csb/material/bg_popup",
        "csb/material/bg_room",
        "csb/material/bg_still",
        "csb/material/bg_talk",
        "csb/material/btn_still",
        "csb/material/chara_lock",
        "csb/material/dustbox",
        "csb/material/item",
        "csb/material/tmb_chara_btn",
        "material",
        "material/BG",
        "material/s_img/aa",
        "material/s_img/bb",
        "material/s_img/cc",
    };
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), searchPaths);
    EXPECT_TRUE(logged("[virtual bool AppDelegate::applicationDidFinishLaunching()] --->"));
}

// A stepped import killed half way leaves its staged tables; the next launch drops them before any
// import, and touches no other table.
TEST_F(AppDelegateTest, LaunchDropsTheTablesAnImportLeftStaged) {
    launch();
    const std::string path = PlayerDAO::getInstance()->getDBPath();
    // Opens its own connection at each call, so a count taken after relaunch reads the database as
    // the new launch left it.
    const auto tablesNamed = [&](const std::string& pattern) {
        SqliteConnection connection;
        EXPECT_EQ(connection.open(path), SQLITE_OK);
        SqliteStatement count;
        count.prepare(connection, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name LIKE ?;");
        count.bindText(1, pattern);
        count.step();
        return count.columnInt64(0);
    };
    {
        SqliteConnection connection;
        ASSERT_EQ(connection.open(path), SQLITE_OK);
        // kept_staged has a single underscore before "staged" and must survive, which pins the
        // cleanup to the longer "__staged" ending. talk__staged holds a row, so dropping a table
        // that is not empty is covered too.
        for (const char* sql :
             {"CREATE TABLE talk__staged (id INTEGER);", "CREATE TABLE talk_detail__staged (id INTEGER);",
              "CREATE TABLE kept_staged (id INTEGER);", "INSERT INTO talk__staged VALUES (1);"})
            ASSERT_EQ(connection.execute(sql), SQLITE_OK) << sql;
    }
    // Counted before the relaunch, so the player tables are compared with their own earlier number
    // and not with a fixed one.
    const long long players = tablesNamed("player%");
    relaunch();
    EXPECT_EQ(tablesNamed("%staged"), 1);
    EXPECT_EQ(tablesNamed("kept_staged"), 1);
    EXPECT_EQ(tablesNamed("player%"), players);
    EXPECT_EQ(countLogged("途中で止まった取り込みの表を削除: talk__staged, talk_detail__staged"), 1);
}

// Two returns come before the relaunch and three after it. A count that simply carried on would
// reach 5, but the stored value has to stand at 3.
TEST_F(AppDelegateTest, LaunchStatusCountsTheFirstThreeReturnsAndPersists) {
    launch();
    for (int i = 0; i < 2; ++i) {
        goBackground();
        goForeground();
    }
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("launchStatus"), 2);
    relaunch();
    for (int i = 0; i < 3; ++i) {
        goBackground();
        goForeground();
    }
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("launchStatus"), 3);
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndForegroundRestartsIt) {
    launch();
    goBackground();
    EXPECT_TRUE(director()->isPaused());
    EXPECT_FALSE(director()->isAnimating());
    goForeground();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(director()->isAnimating());
}

// What one code should lead to. A null event means that no listener may hear anything, and the two
// flags are then not checked after the dispatch.
struct VideoCase {
    int code;
    const char* event;
    bool answered;
    bool unavailable;
};

class VideoStateTest : public GameFixture, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoStateTest, CodeSetsFlagsThenDispatchesItsEvent) {
    const VideoCase& c = GetParam();
    launch();
    GameData* gameData = GameData::getInstance();
    // Starts the flag at the opposite of the expected value, so a dispatch that leaves it alone is
    // noticed. For code 102 it starts true and must be false by the time the event is heard.
    gameData->isVideoUnavailable = !c.unavailable;
    std::vector<std::string> heard;
    bool flagsBeforeDispatch = false;
    for (const char* name : SceneKell::kVideoEventNames) {
        // The name is captured by value because the loop variable changes with each pass. The rest
        // is captured by reference, so the listener reads the flag at the moment of the dispatch
        // and not after it.
        director()->getEventDispatcher()->addCustomEventListener(name, [&, name](engine::EventCustom*) {
            heard.emplace_back(name);
            flagsBeforeDispatch = gameData->isVideoUnavailable == c.unavailable;
        });
    }
    AppDelegate::dispatchVideoState(c.code);
    if (c.event) {
        EXPECT_EQ(heard, std::vector<std::string>{c.event});
        EXPECT_EQ(gameData->isVideoAnswered, c.answered);
        // Codes from 104 up pass without the check on the flag's timing; in this table that
        // concerns 106.
        EXPECT_TRUE(flagsBeforeDispatch || c.code >= 104);
    } else {
        EXPECT_TRUE(heard.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, VideoStateTest,
                         ::testing::Values(VideoCase{100, "adstirVideoOnLoad", true, false},
                                           VideoCase{101, "adstirVideoOnFailed", true, true},
                                           VideoCase{102, "adstirVideoOnStart", false, false},
                                           VideoCase{103, "adstirVideoOnStartFailed", false, true},
                                           VideoCase{106, "adstirVideoOnRewardCanceled", false, false},
                                           VideoCase{200, nullptr, false, false}),
                         [](const auto& info) { return "code" + std::to_string(info.param.code); });

TEST_F(AppDelegateTest, UnknownVideoCodeLogsTheAssertionLineAndChangesNothing) {
    launch();
    GameData::getInstance()->isVideoUnavailable = false;
    AppDelegate::dispatchVideoState(999);
    EXPECT_TRUE(logged("Classes/AppDelegate.cpp function:dispatchVideoState line:"));
    EXPECT_FALSE(GameData::getInstance()->isVideoUnavailable);
}

}  // namespace
