/*
 * Damages an existing save in several ways, through the SQLite library with its encryption calls
 * or by writing raw bytes over the file. The helpers that need to read the encrypted save go
 * through openKeyed(). SQLite failures are reported as gtest expectations, so a preparation step
 * that goes wrong shows up in the calling test.
 */
#include "SaveDamage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "DataModel/DAO/DatabaseKey.h"
#include "DataModel/DAO/SqliteConnection.h"

namespace {

sqlite3* openKeyed(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_key(db, key.data(), static_cast<int>(key.size())), SQLITE_OK);
    // The key and the page size must both be set before the first statement that reads the file,
    // since they decide how its pages are decrypted.
    EXPECT_EQ(sqlite3_exec(db, SqliteConnection::cipherPageSizePragma().c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    return db;
}

void execute(sqlite3* db, const char* sql) {
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
}

}  // namespace

const std::string& SaveDamage::otherKey() {
    static const std::string key = "not the game's key";
    return key;
}

void SaveDamage::rekey(const std::string& path) {
    sqlite3* db = openKeyed(path, DatabaseKey::sqlcipherKey());
    EXPECT_EQ(sqlite3_rekey(db, otherKey().data(), static_cast<int>(otherKey().size())), SQLITE_OK);
    sqlite3_close(db);
}

void SaveDamage::leaveUnfinishedTransaction(const std::string& path, const std::string& key) {
    const std::string journal = path + "-journal";
    sqlite3* db = openKeyed(path, key);
    // A cache this small spills the changed pages into the file before the commit, which first
    // writes their old content to the journal for good.
    execute(db, "PRAGMA cache_size = 2;");
    execute(db, "BEGIN;");
    execute(db, "CREATE TABLE unfinished (v TEXT);");
    // Each row holds 4000 hex characters, so 40 rows make about 160000 bytes, far more than a
    // cache of two pages can hold.
    for (int i = 0; i < 40; ++i)
        execute(db, "INSERT INTO unfinished VALUES (hex(randomblob(2000)));");
    ASSERT_TRUE(std::filesystem::exists(journal));
    // What the files hold at this moment is what a kill would leave.
    std::filesystem::copy_file(path, path + ".killed", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(journal, journal + ".killed",
                               std::filesystem::copy_options::overwrite_existing);
    // Rolling back restores the file and retires the journal, which is why the copies were taken
    // first; they replace both files only once the connection is closed.
    execute(db, "ROLLBACK;");
    sqlite3_close(db);
    std::filesystem::rename(path + ".killed", path);
    std::filesystem::rename(journal + ".killed", journal);
}

void SaveDamage::replaceWithPlainDatabase(const std::string& path) {
    // With the encrypted file still there, the open would attach to it and the keyless CREATE
    // TABLE would fail.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    execute(db, "CREATE TABLE player (id INTEGER PRIMARY KEY, charaId INTEGER);");
    execute(db, "INSERT INTO player VALUES (1, 1);");
    sqlite3_close(db);
}

void SaveDamage::overwriteHead(const std::string& path) {
    // Opening for both reading and writing keeps the content, so only the first 4096 bytes change.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    const std::string text(4096, '#');
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string SaveDamage::bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
