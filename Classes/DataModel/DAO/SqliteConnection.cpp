#include "DataModel/DAO/SqliteConnection.h"

#include <engine/Log.h>
#include <engine/ProcessState.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <unordered_map>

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

// What tells a file changed by anyone else since a connection left it: another file in its place,
// or other contents.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

struct IdleConnection {
    sqlite3* db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> kept;
    unsigned long serial = 0;
    std::string path;
    int flags = 0;
    std::string key;
    const sqlite3_vfs* storage = nullptr;  // the file layer it was opened through
    FileStamp stamp;
    bool resetRegistered = false;
};

unsigned long& writeCount() {
    static unsigned long writes = 0;
    return writes;
}

unsigned long nextSerial() {
    static unsigned long serial = 0;
    return ++serial;
}

void finalizeAll(std::unordered_map<std::string, sqlite3_stmt*>& kept) {
    for (auto& [sql, statement] : kept)
        sqlite3_finalize(statement);
    kept.clear();
}

void closeIdle(IdleConnection& idle) {
    finalizeAll(idle.kept);
    if (idle.db)
        sqlite3_close_v2(idle.db);
    idle.db = nullptr;
}

// Nothing of the connection under way: no statement stepped and not reset, none but the kept.
bool isAtRest(sqlite3* db, size_t kept) {
    size_t statements = 0;
    for (sqlite3_stmt* statement = sqlite3_next_stmt(db, nullptr); statement;
         statement = sqlite3_next_stmt(db, statement)) {
        if (sqlite3_stmt_busy(statement))
            return false;
        ++statements;
    }
    return statements == kept;
}

IdleConnection& idleConnection() {
    static IdleConnection idle;
    if (!idle.resetRegistered) {
        idle.resetRegistered = true;
        engine::ProcessState::onReset([] {
            closeIdle(idleConnection());
            idleConnection().resetRegistered = false;
        });
    }
    return idle;
}

}  // namespace

const std::string& SqliteConnection::cipherPageSizePragma() {
    static const std::string pragma = "PRAGMA cipher_page_size = " + std::to_string(kCipherPageSize) + ";";
    return pragma;
}

int SqliteConnection::open(const std::string& path, bool readOnly) {
    close();
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (takeIdle(path, flags)) {
        _reusable = true;
        return SQLITE_OK;
    }
    const int result = openKeyed(path, flags);
    if (result == SQLITE_OK) {
        _reusable = true;
        _session.serial = nextSerial();
        _storage = sqlite3_vfs_find(nullptr);
        _path = path;
        _flags = flags;
    }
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

bool SqliteConnection::takeIdle(const std::string& path, int flags) {
    IdleConnection& idle = idleConnection();
    if (!idle.db)
        return false;
    const auto stamp = stampOf(path);
    if (idle.path != path || idle.flags != flags || idle.key != DatabaseKey::sqlcipherKey() ||
        idle.storage != sqlite3_vfs_find(nullptr) || !stamp || !(*stamp == idle.stamp)) {
        closeIdle(idle);
        return false;
    }
    _db = idle.db;
    _storage = idle.storage;
    _session.serial = idle.serial;
    _session.kept = std::move(idle.kept);
    idle.kept.clear();
    idle.db = nullptr;
    _path = path;
    _flags = flags;
    return true;
}

void SqliteConnection::close() {
    if (!_db)
        return;
    // Kept only when its last call went through and nothing of it is under way: no transaction,
    // no statement. After a failure the next open starts afresh, as the storage may have changed.
    const int last = sqlite3_errcode(_db);
    const bool sound = last == SQLITE_OK || last == SQLITE_ROW || last == SQLITE_DONE;
    const auto stamp =
        _reusable && sound && sqlite3_get_autocommit(_db) && isAtRest(_db, _session.kept.size())
            ? stampOf(_path)
            : std::nullopt;
    if (stamp) {
        IdleConnection& idle = idleConnection();
        closeIdle(idle);
        idle.db = _db;
        idle.serial = _session.serial;
        idle.kept = std::move(_session.kept);
        idle.path = _path;
        idle.flags = _flags;
        idle.key = DatabaseKey::sqlcipherKey();
        idle.storage = _storage;
        idle.stamp = *stamp;
    } else {
        finalizeAll(_session.kept);
        sqlite3_close_v2(_db);
    }
    _db = nullptr;
    _session = Session{};
    _reusable = false;
}

sqlite3_stmt* SqliteConnection::keptStatement(const std::string& sql) const {
    const auto found = _session.kept.find(sql);
    return found == _session.kept.end() ? nullptr : found->second;
}

void SqliteConnection::keep(const std::string& sql, sqlite3_stmt* statement) {
    _session.kept.emplace(sql, statement);
}

unsigned long SqliteConnection::writesInProcess() {
    return writeCount();
}

void SqliteConnection::countWrite() {
    ++writeCount();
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
