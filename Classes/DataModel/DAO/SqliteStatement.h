#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DataModel/DAO/Record.h"

class SqliteConnection;
struct sqlite3_stmt;

// One prepared statement, finalized when the object goes.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement() { finalize(); }

    // A SQLite result code; text left after the first statement is refused, so a statement
    // text always runs as exactly one statement.
    int prepare(SqliteConnection& connection, const std::string& sql);
    // The same, for a statement run again and again: prepared once per connection and kept by it;
    // this object resets it when it goes instead of finalizing it, so it must go before the
    // connection does.
    int prepareKept(SqliteConnection& connection, const std::string& sql);
    explicit operator bool() const { return _statement != nullptr; }

    int bindText(int position, const std::string& value);
    // Without a copy: the text must stay unchanged until the statement is stepped and reset.
    int bindTextInPlace(int position, std::string_view value);
    int bindInt64(int position, long long value);
    int bindDouble(int position, double value);
    // Binds the texts to the positions 1, 2, ...; the first failing result code, else 0.
    int bindTexts(const std::vector<std::string>& values);

    // Counts a statement that may write for SqliteConnection::writesInProcess.
    int step();
    int reset();
    int clearBindings();
    void finalize();

    int columnCount() const;
    long long columnInt64(int column) const;
    std::string columnName(int column) const;
    std::string columnText(int column) const;  // NULL reads as empty text
    Record readRecord() const;

private:
    sqlite3_stmt* _statement = nullptr;
    bool _kept = false;
};
