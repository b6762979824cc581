/*
 * Drives the command line tool's set command against a save and reads the result back through the
 * DAOs. Each test starts with created player tables, passes argument strings to the tool and
 * checks its exit status, its message and the stored values. Status 0 means the columns were
 * written, 1 that a readable request was refused, and 2 that the arguments themselves were
 * malformed. A refusal's message does not prove that the save was left alone, so the tests read
 * the row again after refusals with status 1.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "PersistenceFixture.h"
#include "SaveFolderLock.h"
#include "ToolRun.h"

namespace {

class SparvoDbSetTest : public PersistenceFixture {
protected:
    void SetUp() override {
        PersistenceFixture::SetUp();
        createPlayerTables();
    }
    ToolRun set(const std::string& arguments) const {
        // The arguments join the command line as they stand, so a test has to quote spaces and
        // apostrophes itself, as in app_ver="it's 1.0".
        return ToolRun::of(std::string(SPARVO_DB_TOOL) + " --data " + writableDir + " set " + arguments);
    }
    static PlayerEntity player() {
        // Reads through the game's own DAO, so a wrong write can't hide behind a right message
        // from the tool.
        PlayerEntity entity;
        PlayerDAO::getInstance()->getEntityData(entity);
        return entity;
    }
};

TEST_F(SparvoDbSetTest, WritesColumnsOfAPlayerRowAndMakesAMissingRow) {
    const ToolRun stage = set(R"(player 1 stageId=3 tutorialPhase=6 app_ver="it's 1.0")");
    ASSERT_EQ(stage.status, 0) << stage.output;
    EXPECT_EQ(stage.output, "player 1: 3 columns set\n");
    const PlayerEntity written = player();
    EXPECT_EQ(written.stageId, 3);
    EXPECT_EQ(written.tutorialPhase, 6);
    EXPECT_EQ(written.app_ver, "it's 1.0");
    EXPECT_EQ(written.charaId, 1);  // untouched

    // The edges of what the game holds are taken.
    ASSERT_EQ(set("player 1 carePoint=9223372036854775807 talkCount=2147483647 lastRank=-2147483648").status,
              0);
    EXPECT_EQ(player().carePoint, 9223372036854775807);
    EXPECT_EQ(player().talkCount, 2147483647);

    // No row 4 is written beforehand here: set makes it, and a column that was not named, such as
    // isWatched, takes its default.
    const ToolRun story = set("playerStory 4 storyId=3 routeId=1003");
    ASSERT_EQ(story.status, 0) << story.output;
    const Record row = PlayerStoryDAO::getInstance()->getDataById(4);
    EXPECT_EQ(row.at("storyId"), "3");
    EXPECT_EQ(row.at("isWatched"), "1");  // the column's default
}

TEST_F(SparvoDbSetTest, RefusesWhatTheGameWouldNotReadAndWritesNothing) {
    struct Case {
        std::string arguments;
        const char* message;
    };
    // The limits differ by column: talkCount refuses -1, while stageId goes down to -2147483648.
    // Some values test the number's width: 4294967296 is 2^32, which would become 0 if cut to 32
    // bits. Where a valid stageId=3 comes before a bad assignment, the whole request must fail.
    const Case cases[] = {
        {"item 1 baseCarePoint=99", "is a master table"},
        {"players 1 stageId=3", "no player table named players"},
        {"player 1 stageId=3 speed=9", "no column named speed"},
        {"player 1 '\"stageId\" = 9 --=1'", "no column named"},
        {"player 1 id=2", "is the row's key"},
        {"player 1 stageId=three", "takes an integer"},
        {"player 1 stageId=3 stageId=4", "given twice"},
        {"player 1 talkCount=-2147483649", "talkCount takes 0 to 2147483647, not -2147483649"},
        {"player 1 talkCount=-1", "talkCount takes 0 to"},
        {"player 1 stageId=2147483648", "stageId takes -2147483648 to 2147483647"},
        {"player 1 carePoint=-5", "carePoint takes 0 to 9223372036854775807"},
        {"player 1 carePoint=9223372036854775808", "carePoint takes an integer"},
        {"player 1 lastPlayedAt=-1", "lastPlayedAt takes 0 to"},
        {"player 1 talkRecoverAt=9223372036854775807", "talkRecoverAt takes 0 to"},
        {"playerSetting 1 bgm=2", "bgm takes 0 to 1"},
        {"playerChara 1 fanCount=-1", "fanCount takes 0 to"},
        {"playerTalk 1 count=4294967296", "count takes 0 to 2147483647"},
    };
    for (const Case& c : cases) {
        const ToolRun result = set(c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
    // stageId still being 1 shows that no valid assignment was applied ahead of the bad one beside
    // it.
    EXPECT_EQ(player().stageId, 1);
    EXPECT_EQ(PlayerDAO::getInstance()->countAlldata(), 1);

    for (const char* malformed :
         {"player 1 stageId", "player 1 =3", "player one stageId=3", "player 1", "player 0x1 stageId=3",
          "player -1 stageId=3", "player 0 stageId=3", "player +1 stageId=3", "player 2147483648 stageId=3",
          "player 12345678901234567890 stageId=3"}) {
        const ToolRun result = set(malformed);
        EXPECT_EQ(result.status, 2) << malformed;
        // Only the arguments with a complete assignment have the key as their sole mistake, so
        // only they must name the key in the message. "player 1 stageId", "player 1 =3" and
        // "player 1" fail for their assignments instead.
        if (std::string(malformed).find("stageId=3") != std::string::npos) {
            EXPECT_NE(result.output.find("the row's key is a positive integer"), std::string::npos)
                << result.output;
        }
    }
}

TEST_F(SparvoDbSetTest, WaitsForNoRunningGame) {
    // The test takes the lock itself and so stands in for the running game.
    SaveFolderLock run;
    ASSERT_EQ(run.acquire(writableDir), SaveFolderLock::Outcome::Acquired);
    const ToolRun held = set("player 1 stageId=3");
    EXPECT_EQ(held.status, 1);
    EXPECT_NE(held.output.find("a running game holds the save"), std::string::npos) << held.output;
    EXPECT_EQ(player().stageId, 1);
    // Nothing in the folder a hand could delete takes the lock away.
    for (const auto& entry : std::filesystem::directory_iterator(writableDir)) {
        // The database stays because the next set must be refused for the lock, not for a missing
        // save.
        if (entry.path().filename() != "sparvo.db")
            std::filesystem::remove_all(entry.path());
    }
    EXPECT_EQ(set("player 1 stageId=3").status, 1);
    EXPECT_EQ(player().stageId, 1);

    run.release();
    EXPECT_EQ(set("player 1 stageId=3").status, 0);
    EXPECT_EQ(player().stageId, 3);
}

}  // namespace
