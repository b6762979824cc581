/*
 * Takes the player tables through creation, writes and later launches, and checks what the DAOs
 * read back. createPlayerTables() plays the part of a launch: it makes the tables with their first
 * rows, adds columns an older player table lacks, and must change nothing when all is in place.
 * restartProcess() usually stands between writing and reading where a value has to outlast the
 * process. Some tests also check the log, as it tells which path a launch or an update took.
 */
#include <engine/Clock.h>
#include <gtest/gtest.h>

#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "PersistenceFixture.h"

namespace {

class PlayerTablesTest : public PersistenceFixture {};

TEST_F(PlayerTablesTest, FirstLaunchCreatesOneRowEachAndTheNextLaunchNoMore) {
    createPlayerTables();
    restartProcess();
    createPlayerTables();
    EXPECT_EQ(PlayerDAO::getInstance()->countAlldata(), 1);
    EXPECT_EQ(PlayerSettingDAO::getInstance()->countAlldata(), 1);
    const auto charas = PlayerCharaDAO::getInstance()->getAllEntityDataList();
    ASSERT_EQ(charas.size(), 1u);
    EXPECT_EQ(charas[0].charaId, 1);
    EXPECT_EQ(charas[0].fanCount, 0);

    PlayerEntity player;
    PlayerDAO::getInstance()->getEntityData(player);
    EXPECT_EQ(player.id, 1);
    EXPECT_EQ(player.charaId, 1);
    EXPECT_EQ(player.stageId, 1);
    EXPECT_TRUE(player.isDailyShared);
    EXPECT_EQ(player.firstPlayedAt, static_cast<long>(kStartTime));
    PlayerSettingEntity setting;
    // Set against the expected default, so the check on bgm below passes only if the row was
    // really read.
    setting.bgm = false;
    PlayerSettingDAO::getInstance()->getEntityData(setting);
    EXPECT_TRUE(setting.bgm && setting.se && setting.voice && setting.noticeTalkCout &&
                setting.noticeTvCount);
}

TEST_F(PlayerTablesTest, OlderTableGainsTheMissingTrailingColumnsWithTheirDefaults) {
    {
        // The inner block closes this connection before createPlayerTables() alters the same file.
        SqliteConnection connection;
        ASSERT_EQ(connection.open(dbPath()), 0);
        ASSERT_EQ(connection.execute(
                      "CREATE TABLE player (id INTEGER PRIMARY KEY NOT NULL, charaId INTEGER NOT NULL "
                      "DEFAULT 1, nextCharaId INTEGER NOT NULL DEFAULT 0, stageId INTEGER NOT NULL "
                      "DEFAULT 1, part INTEGER NOT NULL DEFAULT 0);"),
                  0);
        ASSERT_EQ(connection.execute("INSERT INTO player (id, charaId, stageId, part) VALUES (1, 4, 6, 2);"),
                  0);
    }
    // Moves the clock on, so a lastPlayedAt equal to launchTime shows that the added column was
    // filled with the time of this launch and not with the fixture's start time.
    advance(100);
    const long launchTime = static_cast<long>(engine::deviceTime());
    createPlayerTables();
    // The number in the message counts from zero: the old table has columns 0 to 4, so the first
    // one added is logged as 5.
    EXPECT_TRUE(logged("[ALTER TABLE]::5番目のカラム追加成功"));
    EXPECT_TRUE(logged("[ALTER TABLE]::28番目のカラム追加成功"));
    EXPECT_EQ(PlayerDAO::getInstance()->countAlldata(), 1);

    PlayerEntity player;
    PlayerDAO::getInstance()->getEntityData(player);
    EXPECT_EQ(player.charaId, 4);
    EXPECT_EQ(player.stageId, 6);
    EXPECT_EQ(player.part, 2);
    EXPECT_EQ(player.carePoint, 0);
    EXPECT_TRUE(player.isDailyShared);
    EXPECT_EQ(player.app_ver, "");
    EXPECT_EQ(player.lastPlayedAt, launchTime);
    EXPECT_EQ(player.eventFeverVer, 0);

    // The log is emptied so that a missing ALTER message speaks for the second launch alone.
    clearLog();
    restartProcess();
    createPlayerTables();
    EXPECT_TRUE(logged("playerは既にある"));
    EXPECT_FALSE(logged("[ALTER TABLE]"));
}

TEST_F(PlayerTablesTest, WholeRowUpdateKeepsEveryProgressField) {
    createPlayerTables();
    PlayerDAO* dao = PlayerDAO::getInstance();
    dao->updateData("tutorialPhase", "7");
    PlayerEntity player;
    dao->getEntityData(player);
    player.part = 2;
    player.careCount = 17;
    player.totalCareCount = 345;
    // Too large for 32 bits, so a narrower step between entity and column would show.
    player.carePoint = 5000000000LL;
    player.lastPlayedAt = 1900000000;
    player.isReview = true;
    player.tutorialPhase = 99;  // written on its own, never by the whole-row update
    dao->updateData(player);

    restartProcess();
    PlayerEntity reloaded;
    PlayerDAO::getInstance()->getEntityData(reloaded);
    EXPECT_EQ(reloaded.part, 2);
    EXPECT_EQ(reloaded.careCount, 17);
    EXPECT_EQ(reloaded.totalCareCount, 345);
    EXPECT_EQ(reloaded.carePoint, 5000000000LL);
    EXPECT_EQ(reloaded.lastPlayedAt, 1900000000);
    EXPECT_TRUE(reloaded.isReview);
    EXPECT_EQ(reloaded.tutorialPhase, 7);

    // No row has id 2. The update must log the failure and add nothing, and the charaId of row 1
    // must stay 1 instead of becoming 9.
    reloaded.id = 2;
    reloaded.charaId = 9;
    PlayerDAO::getInstance()->updateData(reloaded);
    EXPECT_TRUE(logged("Classes/DataModel/DAO/Player/PlayerDAO.cpp function:updateData line:215"));
    EXPECT_EQ(PlayerDAO::getInstance()->getOneDataById(1, "charaId"), "1");
}

TEST_F(PlayerTablesTest, RoomItemsTextSurvivesUnchanged) {
    createPlayerTables();
    // The text holds single, double and doubled quotes. Pasted into SQL without care, it would end
    // the statement early or lose one quote of a pair.
    const std::string items = R"([{"id":1,"name":"it's ""two"" quotes","x":-1.5}])";
    PlayerDAO::getInstance()->updateMainViewItemsInfo(items);
    EXPECT_EQ(PlayerDAO::getInstance()->getMainViewItemsInfo(), items);
}

TEST_F(PlayerTablesTest, SettingSwitchesRoundTrip) {
    createPlayerTables();
    PlayerSettingEntity setting;
    setting.bgm = false;
    setting.noticeTvCount = false;
    PlayerSettingDAO::getInstance()->updateData(setting);
    PlayerSettingEntity reloaded;
    PlayerSettingDAO::getInstance()->getEntityData(reloaded);
    EXPECT_EQ(reloaded.id, 1);
    EXPECT_FALSE(reloaded.bgm);
    EXPECT_TRUE(reloaded.se);
    EXPECT_FALSE(reloaded.noticeTvCount);
}

TEST_F(PlayerTablesTest, CountsAndCharacterRows) {
    createPlayerTables();
    PlayerItemDAO* items = PlayerItemDAO::getInstance();
    items->add(3);
    items->add(3);
    items->add(4);
    EXPECT_EQ(items->getCount(3), 2);
    EXPECT_EQ(items->getCount(4), 1);
    EXPECT_EQ(items->getCount(5), 0);

    PlayerCharaDAO* charas = PlayerCharaDAO::getInstance();
    charas->add(2, 3600, 5000000000LL, 12);
    // A second add for a character already present changes nothing: the row keeps 3600 and
    // 5000000000. Character 1 comes from createPlayerTables(), hence two rows and index 1 below.
    charas->add(2, 1, 1, 1);
    const auto rows = charas->getAllEntityDataList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].elapsedTime, 3600);
    EXPECT_EQ(rows[1].fanCount, 5000000000LL);
}

TEST_F(PlayerTablesTest, StoryRowsAndTheirSets) {
    createPlayerTables();
    PlayerStoryDAO* stories = PlayerStoryDAO::getInstance();
    stories->add(5, "5.1", false, false, false);
    stories->add(6, "it's \"6\"", true, false, true);
    // Choices add up over repeated adds: the first call sets a and c, this one sets b, and the
    // single row ends with all three at 1.
    stories->add(6, "it's \"6\"", false, true, false);
    EXPECT_TRUE(stories->hasRecord(5));
    EXPECT_TRUE(stories->hasWatchedRecord(6));
    EXPECT_FALSE(stories->hasRecord(7));

    const RecordList rows = stories->getDataByCondition({{"storyId", "6"}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("isSelect_a"), "1");
    EXPECT_EQ(rows[0].at("isSelect_b"), "1");
    EXPECT_EQ(rows[0].at("isSelect_c"), "1");

    // The first list holds the columns to set, the second the condition that picks the rows.
    stories->updateBySentence({{"isWatched", "0"}}, {{"storyId", "5"}});
    restartProcess();
    createPlayerTables();
    stories = PlayerStoryDAO::getInstance();
    EXPECT_TRUE(stories->hasRecord(5));
    // After the restart the answer has to come from the table: story 5 still has its row, but that
    // row is no longer marked as watched.
    EXPECT_FALSE(stories->hasWatchedRecord(5));
    // Id 0 is ignored and does not become a watched story.
    stories->updateToWatched(0);
    EXPECT_FALSE(stories->hasWatchedRecord(0));
    stories->updateToWatched(5);
    EXPECT_TRUE(stories->hasWatchedRecord(5));
    EXPECT_EQ(stories->getDataByCondition({{"storyId", "5"}})[0].at("isWatched"), "1");
}

}  // namespace
