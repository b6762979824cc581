/*
 * Follows SaveData over several launches: which package versions count as installed, which base
 * row is chosen for the app version, and which talk plays are reported. A launch is a fresh
 * SaveData on top of the player tables, with the app version supplied by the scripted host, which
 * also records the calls made to it. Installed versions live in UserDefault and server versions
 * come from the sub master table, so a test has to import that table and call loadSubMaster()
 * before it can mark packages as installed.
 */
#include <engine/UserDefault.h>
#include <gtest/gtest.h>
#include <host/ScriptedHost.h>

#include "Data/SaveData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/ParseCenter.h"
#include "PersistenceFixture.h"

namespace {

class SaveDataTest : public PersistenceFixture {
protected:
    void SetUp() override {
        PersistenceFixture::SetUp();
        launchWithVersion("1.2.0");
    }
    void TearDown() override {
        // Released while the fixture's database is still there; as a member it would otherwise
        // live on past the base class's TearDown.
        saveData.reset();
        PersistenceFixture::TearDown();
    }

    // The order matters: the host must report the version before the tables and SaveData are made,
    // since right after a launch the player row already holds it as app_ver.
    void launchWithVersion(const std::string& version) {
        saveData.reset();
        host::HostActivity::install(&scripted);
        scripted.state.appVersion = version;
        createPlayerTables();
        saveData = std::make_unique<SaveData>();
    }
    void relaunchWithVersion(const std::string& version) {
        saveData.reset();
        restartProcess();
        launchWithVersion(version);
    }
    void importSubMaster(const TextRows& rows) {
        ASSERT_TRUE(importTable(
            sqliteDAO::kTableSubMaster, {"id", "name", "ver", "masterVer"},
            {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL", "TEXT NOT NULL", "INTEGER NOT NULL"}, rows));
    }
    // The tables of the packages, as their imports leave them.
    void importPackageTables() {
        // One id column and no rows are enough here, because these tests need the tables to exist
        // and never read them.
        for (int type = kMasterTypeApp; type < kMasterTypeCount; ++type) {
            for (sqliteDAO::kTable kind : ParseCenter::tablesOf(static_cast<kMasterType>(type)))
                ASSERT_TRUE(importTable(kind, {"id"}, {"INTEGER PRIMARY KEY NOT NULL"}, {}));
        }
    }
    void importBase(const TextRows& rows) {
        ASSERT_TRUE(importTable(sqliteDAO::kTableBase, {"id", "targetVer", "requestMode"},
                                {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL", "TEXT NOT NULL"}, rows));
    }

    std::unique_ptr<SaveData> saveData;
    host::ScriptedHost scripted;
};

TEST_F(SaveDataTest, FirstLaunchCountsEveryPackageAsMissing) {
    EXPECT_EQ(saveData->getUserDefaultAppVer(), "0");
    for (int type = kMasterTypeMaster; type < kMasterTypeCount; ++type) {
        EXPECT_EQ(saveData->getUserMasterVer(static_cast<kMasterType>(type)), 0);
        // -1 means that no sub master has been loaded yet. Once loaded, a package without a row
        // reads as 0.
        EXPECT_EQ(saveData->getServerMasterVer(static_cast<kMasterType>(type)), -1);
    }
    EXPECT_EQ(PlayerDAO::getInstance()->getOneDataById(1, "app_ver"), "1.2.0");
    EXPECT_TRUE(logged("userDefaultMasteVer:[story][0]"));
}

TEST_F(SaveDataTest, InstalledVersionsSurviveALaunchAndResetAfterAnAppUpdate) {
    importSubMaster({{"1", "install_app", "1.0.0", "3"},
                     {"2", "setting", "1.0.0", "4"},
                     {"3", "word", "1.0.0", "5"},
                     {"4", "talk", "1.0.0", "6"},
                     {"5", "story", "1.0.0", "7"},
                     {"6", "app", "1.0.0", "99"}});
    saveData->loadSubMaster();
    EXPECT_EQ(saveData->getServerMasterVer(kMasterTypeApp), 3);
    EXPECT_EQ(saveData->getServerMasterVer(kMasterTypeMaster), 0);
    importPackageTables();
    for (int type = kMasterTypeMaster; type < kMasterTypeCount; ++type) {
        saveData->updateUserMasterVer(static_cast<kMasterType>(type));
    }
    saveData->updateUserDefaultAppVer();

    relaunchWithVersion("1.2.0");
    EXPECT_EQ(saveData->getUserMasterVer(kMasterTypeApp), 3);
    EXPECT_EQ(saveData->getUserMasterVer(kMasterTypeStory), 7);
    EXPECT_EQ(saveData->getUserMasterVer(kMasterTypeMaster), 0);
    EXPECT_TRUE(logged("userDefaultMasteVer:[talk][6]"));

    relaunchWithVersion("1.3.0");
    EXPECT_EQ(saveData->getUserDefaultAppVer(), "1.2.0");
    EXPECT_EQ(saveData->getUserMasterVer(kMasterTypeStory), 0);
    // A new app version makes the installed version read as 0, but the stored 7 stays until an
    // install writes over it.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("masterVer:story"), 7);

    saveData->updateUserMasterVer(kMasterTypeStory, 8);
    saveData->updateUserDefaultAppVer();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("masterVer:story"), 8);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("userDefaultAppVer:"), "1.3.0");
}

TEST_F(SaveDataTest, BaseRowForThisVersionOrEveryVersion) {
    struct Case {
        const char* appVersion;
        TextRows rows;
        const char* chosenId;
    };
    // A row fits when targetVer equals the app version or stands for every version, as "0" and ""
    // do. "0.9.0" is accepted for 2.0.0 as well, like a plain "0". In the last case neither row
    // fits, and the first one is taken.
    const Case cases[] = {
        {"2.0.0", {{"1", "1.0.0", "a"}, {"2", "0", "b"}}, "2"},
        {"1.0.0", {{"1", "1.0.0", "a"}, {"2", "0", "b"}}, "1"},
        {"2.0.0", {{"1", "1.0.0", "a"}, {"2", "0.9.0", "b"}}, "2"},
        {"2.0.0", {{"1", "1.0.0", "a"}, {"2", "", "b"}}, "2"},
        {"2.0.0", {{"1", "3.0.0", "a"}, {"2", "1.0.0", "b"}}, "1"},
    };
    for (const auto& c : cases) {
        relaunchWithVersion(c.appVersion);
        importBase(c.rows);
        saveData->loadBaseDB();
        EXPECT_EQ(saveData->getAppSetting().at("id"), c.chosenId) << c.appVersion;
    }
    // With no rows there is nothing to choose: the failure is logged and the setting still has id
    // 1, the choice of the last case.
    importBase({});
    saveData->loadBaseDB();
    EXPECT_EQ(saveData->getAppSetting().at("id"), "1");
    EXPECT_TRUE(logged("Classes/Data/SaveData.cpp function:loadBaseDB line:121"));
}

TEST_F(SaveDataTest, TalkPlaysReachAnalyticsFromTheSecondPlayOn) {
    PlayerTalkDAO* talks = PlayerTalkDAO::getInstance();
    talks->add(12);
    EXPECT_EQ(scripted.countCalls("sendEvent"), 0);
    talks->add(12);
    talks->add(3);
    EXPECT_EQ(talks->getTalkCount(12), 2);
    EXPECT_EQ(talks->getTotalTalkCount(), 3);
    // Three plays give one event: talk 12 is reported on its second play, while talk 3 has been
    // played only once.
    ASSERT_EQ(scripted.countCalls("sendEvent"), 1);
    EXPECT_EQ(scripted.argsOf("sendEvent")[0],
              (host::HostArgs{std::string("chance"), std::string("sparvochance"), std::string("chance12")}));
    ASSERT_EQ(scripted.countCalls("sendAdbrixEvent"), 1);
}

}  // namespace
