/*
 * Looks at the player database from outside the DAOs: its raw bytes are searched for plain text,
 * compared before and after refused accesses, and read through the sqlite3 C API with chosen page
 * sizes. Writes go through PlayerDAO, while the fixture supplies the file's path, its bytes and
 * the captured log. The pass phrase comes from BuildSettings, which is shared by the whole
 * process, so a test that swaps it depends on TearDown to load the development settings again. The
 * last test kills a forked writer and checks the row it leaves.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "DataModel/DAO/DatabaseKey.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "PersistenceFixture.h"
#include "Utils/BuildSettings.h"

namespace {

class EncryptionTest : public PersistenceFixture {
protected:
    void TearDown() override {
        BuildSettings::load(BuildSettings::developmentSettingsPath());
        PersistenceFixture::TearDown();
    }

    void writeFile(const std::string& bytes) const {
        std::ofstream out(dbPath(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // Changes the pass phrase alone, so a different outcome can only come from the key. The search
    // needs the entry spelled exactly as in key, with one space after the colon, and a value
    // without escaped quotes, since the next quote is taken as its end.
    void useSettingsWithPassPhrase(const std::string& passPhrase) {
        std::ifstream in(BuildSettings::developmentSettingsPath());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string key = "\"db_pass_phrase\": \"";
        const size_t start = text.find(key) + key.size();
        text.replace(start, text.find('"', start) - start, passPhrase);
        const std::string path = writableDir + "other-settings.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before load() reads it.
        std::ofstream(path) << text;
        ASSERT_TRUE(BuildSettings::load(path));
    }

    // What a launch and a few saves do to the file.
    void exerciseTheDatabase() {
        PlayerDAO* player = PlayerDAO::getInstance();
        player->createTable();
        player->updateData("app_ver", "9.9.9");
        PlayerEntity entity;
        entity.id = 1;
        player->updateData(entity);
        player->getEntityData(entity);
    }
};

TEST_F(EncryptionTest, TheFileHoldsNoneOfTheTextsWrittenIntoIt) {
    createPlayerTables();
    PlayerDAO::getInstance()->updateData("app_ver", "marker-app-version");
    PlayerDAO::getInstance()->updateMainViewItemsInfo("[{\"marker-room-item\":1}]");
    ASSERT_TRUE(importTable(sqliteDAO::kTableWordMessage, {"id", "message"},
                            {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"},
                            {{"1", "marker-master-text"}}));
    // Reading the marker back first shows that it was stored; otherwise a lost write would also
    // keep it out of the bytes.
    ASSERT_EQ(PlayerDAO::getInstance()->getOneDataById(1, "app_ver"), "marker-app-version");

    const std::string bytes = fileBytes();
    ASSERT_FALSE(bytes.empty());
    // A plain SQLite file starts with "SQLite format 3" and keeps its CREATE statements as text,
    // so the header and schema names are searched for along with the row values.
    for (const char* text : {"marker-app-version", "marker-room-item", "marker-master-text",
                             "SQLite format 3", "mainSceneItems", "word_message"}) {
        EXPECT_EQ(bytes.find(text), std::string::npos) << text;
    }
}

// The page size is part of the file format: a save written with 4 KiB pages reads with them only.
TEST_F(EncryptionTest, TheSaveIsWrittenIn4KiBPages) {
    createPlayerTables();
    const std::string& key = DatabaseKey::sqlcipherKey();
    // Key and page size must be set before the first statement that touches the file. Opening and
    // keying report no mismatch by themselves; the SELECT does, because it has to decrypt a page.
    auto readsWith = [&](const char* pageSize) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        if (pageSize)
            sqlite3_exec(db, (std::string("PRAGMA cipher_page_size = ") + pageSize + ";").c_str(), nullptr,
                         nullptr, nullptr);
        const int result = sqlite3_exec(db, "SELECT count(*) FROM player;", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        return result == SQLITE_OK;
    };
    EXPECT_TRUE(readsWith("4096"));
    EXPECT_FALSE(readsWith(nullptr));  // the codec's own 1 KiB
    EXPECT_EQ(fileBytes().size() % 4096, 0u);
}

TEST_F(EncryptionTest, AWrongKeyFailsEveryOperationAndOverwritesNothing) {
    createPlayerTables();
    PlayerDAO::getInstance()->updateData("app_ver", "1.0.0");
    const std::string before = fileBytes();

    useSettingsWithPassPhrase("notTheRealOne");
    // Drops earlier messages, so the one expected below must come from an access with the wrong
    // key.
    clearLog();
    exerciseTheDatabase();
    EXPECT_TRUE(PlayerDAO::getInstance()->getDataById(1).empty());
    // -1 marks a failed count and keeps it apart from 0, an empty table.
    EXPECT_EQ(PlayerDAO::getInstance()->countAlldata(), -1);
    EXPECT_TRUE(logged("cannot be read with the database key"));
    EXPECT_FALSE(logged("notTheRealOne"));
    EXPECT_EQ(fileBytes(), before);

    ASSERT_TRUE(BuildSettings::load(BuildSettings::developmentSettingsPath()));
    // The old value has to return, not the "9.9.9" that exerciseTheDatabase() tried to write.
    EXPECT_EQ(PlayerDAO::getInstance()->getOneDataById(1, "app_ver"), "1.0.0");
}

TEST_F(EncryptionTest, AFileThatIsNoEncryptedDatabaseIsLeftAsItIs) {
    const std::string notADatabase = "these are the notes of another program, not a database at all\n";
    writeFile(notADatabase);
    exerciseTheDatabase();
    EXPECT_EQ(fileBytes(), notADatabase);

    // A plain database of the same library, written without any key.
    std::remove(dbPath().c_str());
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &plain), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(plain, "CREATE TABLE player (id INTEGER); INSERT INTO player VALUES (1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Closed before the snapshot, so the bytes are complete and this connection holds no lock
    // during the DAO calls.
    sqlite3_close(plain);
    const std::string before = fileBytes();
    exerciseTheDatabase();
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(EncryptionTest, TheKeyIsDerivedOncePerProcess) {
    createPlayerTables();
    for (int i = 0; i < 5; ++i)
        PlayerDAO::getInstance()->updateData("talkCount", std::to_string(i));
    EXPECT_EQ(countLogged("DatabaseKey: key derived"), 1);
    restartProcess();
    clearLog();
    EXPECT_EQ(PlayerDAO::getInstance()->getOneDataById(1, "talkCount"), "4");
    EXPECT_EQ(PlayerDAO::getInstance()->getOneDataById(1, "talkCount"), "4");
    EXPECT_EQ(countLogged("DatabaseKey: key derived"), 1);
}

// Every field set here except id follows from n, so a stored charaId is enough to rebuild the
// whole expected row, and a mix of two saves shows. For n = 7, totalCarePoint is 7000000; the LL
// keeps the product in 64 bits.
PlayerEntity saveNumber(int n) {
    PlayerEntity entity;
    entity.id = 1;
    entity.charaId = n;
    entity.stageId = n;
    entity.part = n;
    entity.carePoint = n;
    entity.totalCarePoint = 1000000LL * n;
    entity.careCount = n;
    entity.totalCareCount = n;
    entity.lastPlayedAt = n;
    return entity;
}

TEST_F(EncryptionTest, KillingTheProcessMidSaveLeavesOneWholeRow) {
    createPlayerTables();
    PlayerDAO::getInstance()->updateData(saveNumber(1));
    int acknowledgements[2];
    ASSERT_EQ(pipe(acknowledgements), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acknowledgements[0]);
        for (int n = 2;; ++n) {
            PlayerDAO::getInstance()->updateData(saveNumber(n));
            // A number is sent only after its updateData() has returned, so whatever the parent
            // reads was already saved. _exit() keeps the child from running the test program's
            // exit handlers.
            if (write(acknowledgements[1], &n, sizeof n) != sizeof n)
                _exit(1);
        }
    }
    // With the parent's own write end open, read() would never see the end of the pipe and would
    // hang if the child died early.
    close(acknowledgements[1]);
    int lastSaved = 1;
    while (lastSaved < 30 && read(acknowledgements[0], &lastSaved, sizeof lastSaved) == sizeof lastSaved) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(acknowledgements[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    restartProcess();
    PlayerEntity saved;
    PlayerDAO::getInstance()->getEntityData(saved);
    const PlayerEntity expected = saveNumber(saved.charaId);
    // The child may have saved further before the kill: after 30 is read the row can hold 31 or
    // more, but not 29.
    EXPECT_GE(saved.charaId, lastSaved);
    EXPECT_EQ(saved.stageId, expected.stageId);
    EXPECT_EQ(saved.part, expected.part);
    EXPECT_EQ(saved.totalCarePoint, expected.totalCarePoint);
    EXPECT_EQ(saved.totalCareCount, expected.totalCareCount);
    EXPECT_EQ(saved.lastPlayedAt, expected.lastPlayedAt);

    SqliteConnection connection;
    ASSERT_EQ(connection.open(dbPath()), 0);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(connection.handle(), "PRAGMA integrity_check;", -1, &check, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
}

}  // namespace
