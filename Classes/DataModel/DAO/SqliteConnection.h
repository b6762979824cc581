#pragma once

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_vfs;

// One keyed connection to the encrypted database, given up when the object goes. The game opens
// one for every read and every save; so that each does not pay for opening, keying and reading the
// schema again, the last connection given up is kept idle and handed to the next open of the same
// file, as long as the file is still exactly as that connection left it and is reached through the
// same storage layer. The statements it keeps prepared stay with it while it is idle.
class SqliteConnection {
public:
    // The codec's page size, part of the file format like the key: a file reads only with both.
    static constexpr int kCipherPageSize = 4096;
    // The statement that sets it, run on a keyed connection before its first read.
    static const std::string& cipherPageSizePragma();

    SqliteConnection() = default;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection() { close(); }

    // Opens, keys and checks that the key fits the file. A SQLite result code: 0 on success;
    // a key that does not fit (or a file that is no encrypted database) is logged here and
    // leaves the file untouched. A read-only open never creates the file.
    int open(const std::string& path, bool readOnly = false);
    // The same check, read-only and silent, for telling what a file is. `asItLies` reads the file
    // as it lies on disk, ignoring a journal left beside it, which a plain open refuses to read
    // past without rolling it back.
    int inspect(const std::string& path, bool asItLies);
    void close();

    // Runs exactly one statement; any text after it is refused.
    int execute(const std::string& sql);

    sqlite3* handle() const { return _db; }
    const char* errorMessage() const;

    // Statements prepared once and kept until the connection closes, by their text; null for a
    // text not kept yet. SqliteStatement::prepareKept borrows them.
    sqlite3_stmt* keptStatement(const std::string& sql) const;
    void keep(const std::string& sql, sqlite3_stmt* statement);
    // Tells the connections apart: one opened anew gets another serial than one kept idle.
    unsigned long serial() const { return _session.serial; }
    // Statements that may have written, stepped on any connection of the process so far.
    static unsigned long writesInProcess();
    static void countWrite();

private:
    struct Session {
        unsigned long serial = 0;
        std::unordered_map<std::string, sqlite3_stmt*> kept;
    };

    // Opens, keys and reads the schema; after a failure past the open the connection stays, for
    // its error message.
    int openKeyed(const std::string& name, int flags);
    // The idle connection, when it was left on this very file with these flags and the same key.
    bool takeIdle(const std::string& path, int flags);

    sqlite3* _db = nullptr;
    Session _session;
    // Set for a connection of `open` that may be kept idle once given up.
    bool _reusable = false;
    std::string _path;
    int _flags = 0;
    const sqlite3_vfs* _storage = nullptr;
};
