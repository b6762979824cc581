#include <engine/UserDefault.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "DataModel/DAO/DatabaseKey.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "PersistenceFixture.h"
#include "SaveDamage.h"
#include "Utils/BuildSettings.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string output;
};

class SparvoDbToolTest : public PersistenceFixture {
protected:
    ToolRun run(const std::string& arguments) const {
        ToolRun result;
        FILE* pipe = popen((std::string(SPARVO_DB_TOOL) + " " + arguments + " 2>&1").c_str(), "r");
        if (!pipe)
            return result;
        char buffer[4096];
        size_t read = 0;
        while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.output.append(buffer, read);
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
};

TEST_F(SparvoDbToolTest, PrintsTheTablesRowsAndKeyValueStoreOfASave) {
    createPlayerTables();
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
    EXPECT_NE(kv.output.find(R"("masterVer:talk":"12")"), std::string::npos) << kv.output;
}

TEST_F(SparvoDbToolTest, WrongFolderKeyOrTableFailsWithAMessage) {
    createPlayerTables();
    std::ifstream in(BuildSettings::developmentSettingsPath());
    std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    EXPECT_EQ(run("--data " + writableDir).status, 2);
    EXPECT_EQ(PlayerDAO::getInstance()->countAlldata(), 1);
}

// Each kind of unreadable save is named for what it is, and the inspector changes none of it.
TEST_F(SparvoDbToolTest, TellsWhyASaveCannotBeRead) {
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
        restartProcess();
        createPlayerTables();
        c.damage(dbPath());
        const std::string save = fileBytes();
        const std::string journal = SaveDamage::bytesOf(dbPath() + "-journal");
        const ToolRun result = run("--data " + writableDir + " tables");
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.name << ": " << result.output;
        EXPECT_EQ(fileBytes(), save) << c.name;
        EXPECT_EQ(SaveDamage::bytesOf(dbPath() + "-journal"), journal) << c.name;
        std::filesystem::remove(dbPath());
        std::filesystem::remove(dbPath() + "-journal");
    }
}

}  // namespace
