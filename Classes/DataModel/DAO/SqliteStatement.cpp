/*
 * Carries one sqlite3_stmt through its life: compile, bind, step, read the columns, release. The
 * handle is either owned, and then finalized here, or borrowed from the connection that keeps it
 * by its SQL text; _kept tells the two apart, and finalize() acts on it. Both prepare calls
 * release the former handle first, so one object can serve several statements in turn. Bind
 * positions count from 1, column indexes from 0.
 */
#include "DataModel/DAO/SqliteStatement.h"

#include <engine/Log.h>
#include <sqlite3.h>

#include <cctype>

#include "DataModel/DAO/SqliteConnection.h"

namespace {

bool onlyBlanks(const char* text) {
    for (; *text; ++text) {
        // isspace is undefined for negative values, which the bytes of non-ASCII text are where
        // char is signed.
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    }
    return true;
}

}  // namespace

int SqliteStatement::prepare(SqliteConnection& connection, const std::string& sql) {
    finalize();
    if (!connection.handle())
        return SQLITE_MISUSE;
    const char* tail = nullptr;
    // The length includes the terminating null, which spares the library a copy of the text.
    const int result = sqlite3_prepare_v2(connection.handle(), sql.c_str(), static_cast<int>(sql.size() + 1),
                                          &_statement, &tail);
    if (result != SQLITE_OK) {
        finalize();
        return result;
    }
    // Empty text or a lone comment compiles to SQLITE_OK without a statement; turning that into an
    // error lets OK mean that there is one to step.
    if (!_statement)
        return SQLITE_MISUSE;
    // "SELECT 1; " leaves a blank tail and passes, while "SELECT 1; SELECT 2" is refused.
    if (tail && !onlyBlanks(tail)) {
        engine::logError("SqliteStatement: refusing a statement text that holds more than one statement: %s",
                         sql.c_str());
        finalize();
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int SqliteStatement::prepareKept(SqliteConnection& connection, const std::string& sql) {
    finalize();
    if (sqlite3_stmt* kept = connection.keptStatement(sql)) {
        _statement = kept;
        _kept = true;
        return SQLITE_OK;
    }
    const int result = prepare(connection, sql);
    if (result == SQLITE_OK) {
        // From here the connection owns the handle, so _kept must be set or finalize() would
        // destroy a statement that is still handed out.
        connection.keep(sql, _statement);
        _kept = true;
    }
    return result;
}

int SqliteStatement::bindText(int position, const std::string& value) {
    return sqlite3_bind_text(_statement, position, value.data(), static_cast<int>(value.size()),
                             SQLITE_TRANSIENT);
}

int SqliteStatement::bindTextInPlace(int position, std::string_view value) {
    // The library binds NULL for a null pointer, which an empty view may hold.
    return sqlite3_bind_text(_statement, position, value.data() ? value.data() : "",
                             static_cast<int>(value.size()), SQLITE_STATIC);
}

int SqliteStatement::bindInt64(int position, long long value) {
    return sqlite3_bind_int64(_statement, position, value);
}

int SqliteStatement::bindDouble(int position, double value) {
    return sqlite3_bind_double(_statement, position, value);
}

int SqliteStatement::bindTexts(const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const int result = bindText(static_cast<int>(i + 1), values[i]);
        if (result != SQLITE_OK)
            return result;
    }
    return SQLITE_OK;
}

int SqliteStatement::step() {
    // Counted before the step, so a write that fails counts as well.
    if (_statement && !sqlite3_stmt_readonly(_statement))
        SqliteConnection::countWrite();
    return sqlite3_step(_statement);
}
int SqliteStatement::reset() {
    return sqlite3_reset(_statement);
}
int SqliteStatement::clearBindings() {
    return sqlite3_clear_bindings(_statement);
}

void SqliteStatement::finalize() {
    if (_statement && _kept) {
        // The reset ends a read left halfway and its lock; clearing drops pointers to text bound
        // in place.
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    } else if (_statement) {
        sqlite3_finalize(_statement);
    }
    _statement = nullptr;
    _kept = false;
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(_statement);
}

long long SqliteStatement::columnInt64(int column) const {
    return sqlite3_column_int64(_statement, column);
}

std::string SqliteStatement::columnName(int column) const {
    const char* name = sqlite3_column_name(_statement, column);
    return name ? name : "";
}

std::string SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    if (!text)
        return {};
    // The byte count is asked after the text, since fetching the text may convert the value.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(_statement, column)));
}

Record SqliteStatement::readRecord() const {
    Record record;
    const int count = columnCount();
    for (int column = 0; column < count; ++column)
        record[columnName(column)] = columnText(column);
    return record;
}
