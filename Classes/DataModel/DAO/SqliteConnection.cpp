#include "DataModel/DAO/SqliteConnection.h"

#include <engine/Log.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdio>

#include "DataModel/DAO/DatabaseKey.h"
#include "DataModel/DAO/SqliteStatement.h"

namespace {

// A file URI for the path that tells the library the file will not change under it: it then takes
// no lock and never looks for a journal to roll back.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    char escaped[4];
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

const std::string& SqliteConnection::cipherPageSizePragma() {
    static const std::string pragma = "PRAGMA cipher_page_size = " + std::to_string(kCipherPageSize) + ";";
    return pragma;
}

int SqliteConnection::open(const std::string& path, bool readOnly) {
    const int result =
        openKeyed(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (result != SQLITE_OK && _db) {
        engine::logError(
            "SqliteConnection: %s cannot be read with the database key (%d, %s); the file is left as it is",
            path.c_str(), result, sqlite3_errmsg(_db));
    }
    if (result != SQLITE_OK)
        close();
    return result;
}

int SqliteConnection::inspect(const std::string& path, bool asItLies) {
    const int result = asItLies ? openKeyed(immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)
                                : openKeyed(path, SQLITE_OPEN_READONLY);
    if (result != SQLITE_OK)
        close();
    return result;
}

int SqliteConnection::openKeyed(const std::string& name, int flags) {
    close();
    // An empty name would open a private temporary database and hide the missing path.
    if (name.empty())
        return SQLITE_CANTOPEN;
    const std::string& key = DatabaseKey::sqlcipherKey();
    if (key.empty())
        return SQLITE_AUTH;
    int result = sqlite3_open_v2(name.c_str(), &_db, flags, nullptr);
    if (result != SQLITE_OK) {
        close();
        return result;
    }
    result = sqlite3_key(_db, key.data(), static_cast<int>(key.size()));
    // The codec's 1 KiB default page authenticates four times as many pages as the library's own
    // 4 KiB: imports and table scans take about twice as long, and small reads and saves gain
    // nothing from it. Larger pages speed bulk work a little more but make every save dearer.
    if (result == SQLITE_OK)
        result = sqlite3_exec(_db, cipherPageSizePragma().c_str(), nullptr, nullptr, nullptr);
    // The codec reads the first page only when the schema is needed: read it now so that a key
    // that does not fit fails here, before any statement could touch the file.
    if (result == SQLITE_OK)
        result = sqlite3_exec(_db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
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
