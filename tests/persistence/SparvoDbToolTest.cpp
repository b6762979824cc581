/*
 * Runs the inspecting commands tables, dump and kv of the command line tool on saves that the test
 * prepares, and checks exit status and output. Healthy saves must print their tables, rows and
 * key/value pairs. Broken ones must end in status 1 with a message that names the cause, whether
 * that is the key, the folder, the settings or the damage. For damaged saves the bytes on disk are
 * compared before and after, because reading a save must not alter it.
 */
#include <engine/UserDefault.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataModel/DAO/DatabaseKey.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "PersistenceFixture.h"
#include "SaveDamage.h"
#include "ToolRun.h"
#include "Utils/BuildSettings.h"

namespace {

class SparvoDbToolTest : public PersistenceFixture {
protected:
    ToolRun run(const std::string& arguments) const {
        // Unlike a fixed --data prefix, this leaves the options to each test, so a wrong folder or
        // a missing command can be tried too.
        return ToolRun::of(std::string(SPARVO_DB_TOOL) + " " + arguments);
    }
};

TEST_F(SparvoDbToolTest, PrintsTheTablesRowsAndKeyValueStoreOfASave) {
    createPlayerTables();
    // Holds both kinds of quote: the apostrophe must come out unchanged and the double quotes
    // escaped as JSON.
    PlayerDAO::getInstance()->updateData("app_ver", "it's \"1.4.0\"");
    engine::UserDefault::getInstance()->setIntegerForKey("masterVer:talk", 12);

    const ToolRun tables = run("--data " + writableDir + " tables");
    EXPECT_EQ(tables.status, 0) << tables.output;
    EXPECT_EQ(tables.output, "player\nplayerChara\nplayerItem\nplayerSetting\nplayerStory\nplayerTalk\n");

    const ToolRun dump = run("--settings " + std::string(BuildSettings::developmentSettingsPath()) +
                             " --data " + writableDir + " dump player");
    EXPECT_EQ(dump.status, 0) << dump.output;
    EXPECT_NE(dump.output.find(R"("app_ver":"it's \"1.4.0\"")"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find(R"("charaId":"1")"), std::string::npos);

    const ToolRun kv = run("--data " + writableDir + " kv");
    EXPECT_EQ(kv.status, 0);
    // The value was set as the integer 12, but the tool prints it as a string.
    EXPECT_NE(kv.output.find(R"("masterVer:talk":"12")"), std::string::npos) << kv.output;
}

TEST_F(SparvoDbToolTest, AKeyValueStoreThatCannotBeReadFailsWithAMessage) {
    const std::string store = writableDir + engine::UserDefault::fileName();
    // Builds {"a":{"a": and so on around a single 1, a million levels deep and about 6 MB long. It
    // is well-formed JSON, but a parser that recurses once per level could run out of stack
    // instead of reporting an error.
    std::string deeplyNested;
    for (int i = 0; i < 1000000; ++i)
        deeplyNested += "{\"a\":";
    deeplyNested += "1" + std::string(1000000, '}');
    // 1e999 is valid JSON syntax but lies beyond the range of a double, which ends near 1.8e308.
    for (const std::string& contents : {std::string(R"({"launchStatus": 1e999})"), deeplyNested}) {
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before the tool starts.
        std::ofstream(store, std::ios::trunc) << contents;
        const ToolRun kv = run("--data " + writableDir + " kv");
        // The messages are cut short because the nested text would otherwise flood the test log.
        EXPECT_EQ(kv.status, 1) << contents.substr(0, 40);
        EXPECT_NE(kv.output.find("is not a key/value store"), std::string::npos) << kv.output.substr(0, 400);
    }
    // The file has to go first, since a directory can't be created under a name that a file holds.
    std::filesystem::remove(store);
    std::filesystem::create_directory(store);
    const ToolRun folder = run("--data " + writableDir + " kv");
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.output.find("UserDefault.json cannot be read: not a regular file"), std::string::npos)
        << folder.output.substr(0, 400);
}

TEST_F(SparvoDbToolTest, WrongFolderKeyOrTableFailsWithAMessage) {
    createPlayerTables();
    std::ifstream in(BuildSettings::developmentSettingsPath());
    std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // If the phrase is not found, find gives npos and replace throws, so the test can't go on with
    // unchanged settings. Both phrases have 12 characters, so only the content of the key differs,
    // not its length.
    settings.replace(settings.find("sparvoDev012"), 12, "otherPhrase1");
    const std::string otherSettings = writableDir + "other.json";
    std::ofstream(otherSettings) << settings;

    struct Case {
        std::string arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--data " + writableDir + "absent tables", "no save folder"},
        {"--settings " + otherSettings + " --data " + writableDir + " tables", "cannot be read with the key"},
        {"--data " + writableDir + " dump \"player; DROP TABLE player\"", "no table named"},
        {"--settings " + writableDir + "missing.json --data " + writableDir + " tables",
         "cannot read the settings"},
    };
    for (const auto& c : cases) {
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
    // Without a command the call is a usage mistake, which gives 2 rather than the 1 of a failed
    // read.
    EXPECT_EQ(run("--data " + writableDir).status, 2);
    // The table name carrying a DROP TABLE was not run as SQL: the player row is still there.
    EXPECT_EQ(PlayerDAO::getInstance()->countAlldata(), 1);
}

// Each kind of unreadable save is named for what it is, and the inspector changes none of it.
TEST_F(SparvoDbToolTest, TellsWhyASaveCannotBeRead) {
    // The lambdas capture nothing, which lets them convert to this plain function pointer.
    struct Case {
        const char* name;
        void (*damage)(const std::string& path);
        const char* message;
    };
    const Case cases[] = {
        {"other key", [](const std::string& path) { SaveDamage::rekey(path); },
         "cannot be read with the key"},
        {"plain database", [](const std::string& path) { SaveDamage::replaceWithPlainDatabase(path); },
         "not a save of this game"},
        {"truncated", [](const std::string& path) { std::filesystem::resize_file(path, 8192); }, "corrupt"},
        {"killed mid-transaction",
         [](const std::string& path) {
             SaveDamage::leaveUnfinishedTransaction(path, DatabaseKey::sqlcipherKey());
         },
         "unfinished transaction left by a killed process"},
    };
    for (const auto& c : cases) {
        // Each case damages a newly made save, so the order is restart, create, damage, snapshot,
        // run, compare.
        restartProcess();
        createPlayerTables();
        c.damage(dbPath());
        const std::string save = fileBytes();
        // The journal is compared too, because SQLite normally rolls an unfinished transaction
        // back and removes its journal when it next reads the database. That would change the
        // save.
        const std::string journal = SaveDamage::bytesOf(dbPath() + "-journal");
        const ToolRun result = run("--data " + writableDir + " tables");
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.name << ": " << result.output;
        EXPECT_EQ(fileBytes(), save) << c.name;
        EXPECT_EQ(SaveDamage::bytesOf(dbPath() + "-journal"), journal) << c.name;
        std::filesystem::remove(dbPath());
        // A journal left here could be taken for one belonging to the next case's database. remove
        // only returns false where no journal exists.
        std::filesystem::remove(dbPath() + "-journal");
    }
}

}  // namespace
