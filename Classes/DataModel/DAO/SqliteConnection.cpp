#include "DataModel/DAO/SqliteConnection.h"

#include <engine/Log.h>
#include <sqlite3.h>

#include "DataModel/DAO/DatabaseKey.h"
#include "DataModel/DAO/SqliteStatement.h"

int SqliteConnection::open(const std::string& path, bool readOnly) {
    close();
    // An empty name would open a private temporary database and hide the missing path.
    if (path.empty())
        return SQLITE_CANTOPEN;
    const std::string& key = DatabaseKey::sqlcipherKey();
    if (key.empty())
        return SQLITE_AUTH;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int result = sqlite3_open_v2(path.c_str(), &_db, flags, nullptr);
    if (result != SQLITE_OK) {
        close();
        return result;
    }
    result = sqlite3_key(_db, key.data(), static_cast<int>(key.size()));
    // The codec's 1 KiB default page authenticates four times as many pages as the library's own
    // 4 KiB: imports and table scans take about twice as long, and small reads and saves gain
    // nothing from it. Larger pages speed bulk work a little more but make every save dearer.
    if (result == SQLITE_OK)
        result = sqlite3_exec(_db, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr);
    // The codec reads the first page only when the schema is needed: read it now so that a key
    // that does not fit fails here, before any statement could touch the file.
    if (result == SQLITE_OK)
        result = sqlite3_exec(_db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        engine::logError(
            "SqliteConnection: %s cannot be read with the database key (%d, %s); the file is left as it is",
            path.c_str(), result, sqlite3_errmsg(_db));
        close();
    }
    return result;
}

void SqliteConnection::close() {
    if (_db)
        sqlite3_close_v2(_db);
    _db = nullptr;
}

int SqliteConnection::execute(const std::string& sql) {
    SqliteStatement statement;
    int result = statement.prepare(*this, sql);
    if (result != SQLITE_OK)
        return result;
    while ((result = statement.step()) == SQLITE_ROW) {
    }
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

const char* SqliteConnection::errorMessage() const {
    return _db ? sqlite3_errmsg(_db) : "no connection";
}
