#pragma once

#include <string>

struct sqlite3;
struct sqlite3_vfs;

// One keyed connection to the encrypted database, given up when the object goes. The game opens
// one for every read and every save; so that each does not pay for opening, keying and reading the
// schema again, the last connection given up is kept idle and handed to the next open of the same
// file, as long as the file is still exactly as that connection left it and is reached through the
// same storage layer.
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

private:
    // Opens, keys and reads the schema; after a failure past the open the connection stays, for
    // its error message.
    int openKeyed(const std::string& name, int flags);
    // The idle connection, when it was left on this very file with these flags and the same key.
    bool takeIdle(const std::string& path, int flags);

    sqlite3* _db = nullptr;
    // Set for a connection of `open` that may be kept idle once given up.
    bool _reusable = false;
    std::string _path;
    int _flags = 0;
    const sqlite3_vfs* _storage = nullptr;
};
