#pragma once

#include <string>

struct sqlite3;

// One keyed connection to the encrypted database, closed when the object goes.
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

    sqlite3* _db = nullptr;
};
