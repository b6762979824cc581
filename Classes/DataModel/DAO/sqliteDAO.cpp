// Sections: instances by kind; column structure and schema (exist, create, migrate, alter, drop);
// bulk import and package replacement; single-row writes; reads.
#include "DataModel/DAO/sqliteDAO.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/ProcessState.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <boost/format.hpp>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "DataModel/DAO/ColumnClause.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/SqliteStatement.h"

namespace {

// Indexed by the kTable value in tableNameOf(), so the order must follow the enum.
const std::array<const char*, sqliteDAO::kTableCount> kTableNames = {
    "base",
    "subMaster",
    "setting",
    "stage",
    "chara",
    "bannerRandomImage",
    "imobileId",
    "item",
    "itemGrade",
    "eventInfo",
    "rankGrade",
    "talk",
    "talk_detail",
    "talkTv",
    "talkTv_detail",
    "story",
    "story_talkDetail",
    "application",
    "word_message",
    "word_chara_word_tap",
    "word_chara_word_care",
    "word_item",
};

// One slot for each kind, null until getInstance() fills it and null again after a process reset.
std::array<sqliteDAO*, sqliteDAO::kTableCount>& instances() {
    static std::array<sqliteDAO*, sqliteDAO::kTableCount> byKind{};
    return byKind;
}

// A count of 3 gives "?, ?, ?".
std::string placeholders(size_t count) {
    std::string list;
    for (size_t i = 0; i < count; ++i)
        list += i ? ", ?" : "?";
    return list;
}

// "a" = ?, "b" = ? joined by the separator.
std::string comparisons(const std::vector<std::string>& columns, const char* separator) {
    std::string text;
    for (const auto& column : columns) {
        if (!text.empty())
            text += separator;
        text += ColumnClause::quoteIdentifier(column) + " = ?";
    }
    return text;
}

// Column names and values of a list of pairs, values appended to the ones already there.
template <class Pairs>
std::vector<std::string> columnsOf(const Pairs& pairs, std::vector<std::string>& values) {
    // The order of the values must match the order of the placeholders. An update calls this first
    // for the assignments and then for the condition with the same values list, just as SET comes
    // before WHERE.
    std::vector<std::string> columns;
    for (const auto& [column, value] : pairs) {
        columns.push_back(column);
        values.push_back(value);
    }
    return columns;
}

// A package's table is filled under this suffix before it takes the place of the old one.
constexpr const char* kStagingSuffix = "__staged";

// The result is ignored: after some errors the library has already rolled back by itself, and this
// statement then merely fails.
void rollBack(SqliteConnection& connection) {
    connection.execute("ROLLBACK;");
}

// The table an index belongs to; empty when there is no index of that name.
std::string indexedTableOf(SqliteConnection& connection, const std::string& index) {
    // Index names are unique within a database, so the name alone finds the owner.
    SqliteStatement statement;
    if (statement.prepare(connection,
                          "SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?;") !=
        SQLITE_OK) {
        return {};
    }
    statement.bindText(1, index);
    return statement.step() == SQLITE_ROW ? statement.columnText(0) : std::string();
}

bool tableExists(SqliteConnection& connection, const std::string& name) {
    SqliteStatement statement;
    if (statement.prepare(connection,
                          "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?;") !=
        SQLITE_OK) {
        // A statement that cannot be prepared counts as a missing table.
        return false;
    }
    statement.bindText(1, name);
    return statement.step() == SQLITE_ROW && statement.columnInt64(0) > 0;
}

// Storage that refuses a write (read-only, full) refuses every save after it, every five seconds:
// each kind of failure is logged once a run.
bool isFirstWriteFailureOfItsKind(int result) {
    static std::set<int> logged;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::ProcessState::onReset([] {
            logged.clear();
            registered = false;
        });
    }
    // The low byte is the primary result code, so extended codes count as one kind with it: 1032
    // and 8 are both SQLITE_READONLY and share one log line.
    return logged.insert(result & 0xff).second;
}

// Script lines are read by their route id and the ids that extend it; without an index every talk
// would scan the whole table of lines.
const char* indexedColumnOf(const std::string& table) {
    static const std::set<std::string> scriptTables = {"talk_detail", "talkTv_detail", "story_talkDetail"};
    // Null means that the table gets no index.
    return scriptTables.count(table) ? "routeId" : nullptr;
}

// The columns that the updates of this process last set, by table, with the condition that chose
// the rows: a save that sets the same values again need not write. They hold while nothing else
// has written (any statement that may write, on any connection) and the connection is the one that
// wrote them, which it only is while the file is exactly as that connection left it.
class WrittenRows {
public:
    static WrittenRows& getInstance() {
        static WrittenRows* instance = nullptr;
        if (!instance) {
            instance = new WrittenRows();
            // The hook clears the pointer too, so the next call builds an empty instance and
            // registers its hook again.
            engine::ProcessState::onReset([] {
                delete instance;
                instance = nullptr;
            });
        }
        return *instance;
    }

    // True when an update would set what the rows already hold. The condition must equal the
    // remembered one, but the assignments may be a part of the values: with a=1 and b=2 held,
    // setting a=1 is skipped, while setting a=1 and c=3 is written.
    bool holds(SqliteConnection& connection, const std::string& table,
               const sqliteDAO::Assignments& assignments, const Record& condition) {
        // A different connection or write count means that the rows may have changed since the
        // last note, so everything held is dropped, not just this table.
        if (connection.serial() != _connection || SqliteConnection::writesInProcess() != _writes) {
            _tables.clear();
            return false;
        }
        const auto found = _tables.find(table);
        if (found == _tables.end() || found->second.condition != condition)
            return false;
        const Record& values = found->second.values;
        return std::all_of(assignments.begin(), assignments.end(), [&](const auto& assignment) {
            const auto value = values.find(assignment.first);
            return value != values.end() && value->second == assignment.second;
        });
    }

    // After a write that went through; a write that is not an update of known rows passes no
    // assignments and forgets what the table held.
    void note(SqliteConnection& connection, const std::string& table,
              const sqliteDAO::Assignments* assignments, const Record& condition) {
        // Anything else written since the last note makes what is held unsure.
        const unsigned long writes = SqliteConnection::writesInProcess();
        // The caller's own step has raised the count by exactly one. If the last note was taken at
        // 7, a count of 8 means that nothing came between; at 9 something else wrote, and the held
        // values no longer prove anything.
        if (connection.serial() != _connection || writes != _writes + 1)
            _tables.clear();
        _connection = connection.serial();
        _writes = writes;
        // An insert may add rows that a remembered condition also matches, so the values held for
        // this table cannot stand.
        if (!assignments) {
            _tables.erase(table);
            return;
        }
        Rows& rows = _tables[table];
        // One condition is remembered per table. A new one starts over, because its rows may
        // overlap those of the old one.
        if (rows.condition != condition)
            rows = Rows{condition, {}};
        // Columns set by earlier updates under the same condition stay held, so saves that
        // alternate between column sets can both be skipped.
        for (const auto& [column, value] : *assignments)
            rows.values[column] = value;
    }

    // For a failed write, after which the contents of the rows are not known for sure.
    void forget() { _tables.clear(); }

private:
    // The last condition used on a table and the values set under it, by column.
    struct Rows {
        Record condition;
        Record values;
    };
    unsigned long _connection = 0;
    unsigned long _writes = 0;
    std::map<std::string, Rows> _tables;
};

// The kinds are created through getInstance only; a plain subclass gives it access.
class GenericTable : public sqliteDAO {};

}  // namespace

// ---- instances by kind ----------------------------------------------------------------------

sqliteDAO::sqliteDAO() : dbPath(engine::FileUtils::getInstance()->getWritablePath() + databaseFileName()) {
    engine::logDebug("path:%s", dbPath.c_str());
}

sqliteDAO::sqliteDAO(const std::string& table, const std::string& keyColumnName) : sqliteDAO() {
    // Names the key column but gives no types. Reads by key need no more, since keyColumn() takes
    // the first name; creating or filling a table needs initParam() first.
    tableName = table;
    columnNames = {keyColumnName};
}

// Creates the instance for a kind on first use and returns the same one until the process state is
// reset. The kind just selects the slot: no table name is set here, so the caller has to give one.
sqliteDAO* sqliteDAO::getInstance(kTable kind) {
    if (kind < 0 || kind >= kTableCount) {
        ENGINE_ASSERT_LOG();
        return nullptr;
    }
    auto& byKind = instances();
    if (!byKind[kind]) {
        byKind[kind] = new GenericTable();
        // The kind is captured by value because the hook runs long after this call has returned.
        engine::ProcessState::onReset([kind] {
            delete instances()[kind];
            instances()[kind] = nullptr;
        });
    }
    return byKind[kind];
}

const char* sqliteDAO::tableNameOf(kTable kind) {
    // A kind out of range gives empty text, not a null pointer.
    return kind >= 0 && kind < kTableCount ? kTableNames[kind] : "";
}

// ---- column structure and schema ------------------------------------------------------------------------

void sqliteDAO::initParam(const std::string& name, const TextRows& structure) {
    // Row 0 of the structure holds the column names and row 1 their types; a missing row leaves
    // its list empty, and later rows are ignored.
    tableName = name;
    columnNames = structure.size() > 0 ? structure[0] : std::vector<std::string>{};
    columnTypes = structure.size() > 1 ? structure[1] : std::vector<std::string>{};
}

bool sqliteDAO::hasUsableColumns() const {
    return ColumnClause::isUsable(tableName, columnNames, columnTypes);
}

// The result refers into columnNames or to the static fallback, so it must not be held across
// initParam(), which replaces the names.
const std::string& sqliteDAO::keyColumn() const {
    static const std::string id = "id";
    return columnNames.empty() ? id : columnNames.front();
}

bool sqliteDAO::existTable(SqliteConnection& connection) {
    return tableExists(connection, tableName);
}

bool sqliteDAO::hasTables(const std::string& path, const std::vector<kTable>& kinds) {
    // A file that cannot be opened has none of the tables; an empty list of kinds is true once the
    // file opens.
    SqliteConnection connection;
    if (connection.open(path, true) != SQLITE_OK)
        return false;
    return std::all_of(kinds.begin(), kinds.end(),
                       [&](kTable kind) { return tableExists(connection, tableNameOf(kind)); });
}

// Removes what an interrupted StagedReplacement left behind. Its steps commit one by one, so
// staged tables can outlive the process that made them. The names are collected first and then
// dropped in one transaction, so either all of them go or none.
int sqliteDAO::dropStagedTables(const std::string& path) {
    SqliteConnection connection;
    int result = connection.open(path);
    if (result != SQLITE_OK) {
        engine::logError("OPEN WRONG");
        return result;
    }
    // The scope that follows ends the listing before the drops begin: the library refuses to drop
    // a table while a SELECT on the connection is still running.
    std::vector<std::string> names;
    {
        SqliteStatement list;
        // For "talk__staged" the last 8 characters equal the suffix and the length 12 exceeds 8,
        // so it is listed; a table named just "__staged" is not. LIKE would treat the underscores
        // as wildcards.
        result = list.prepare(connection,
                              "SELECT name FROM sqlite_master WHERE type = 'table' AND length(name) > ?1 AND "
                              "substr(name, -?1) = ?2;");
        // After a failed prepare the binds just return an error, and the loop below does not start
        // because result is checked first.
        list.bindInt64(1, static_cast<long long>(std::strlen(kStagingSuffix)));
        list.bindText(2, kStagingSuffix);
        while (result == SQLITE_OK && list.step() == SQLITE_ROW)
            names.push_back(list.columnText(0));
    }
    if (result != SQLITE_OK || names.empty())
        return result;
    if ((result = connection.execute("BEGIN;")) != SQLITE_OK)
        return result;
    for (const std::string& name : names) {
        if ((result = connection.execute("DROP TABLE " + ColumnClause::quoteIdentifier(name) + ";")) !=
            SQLITE_OK) {
            engine::logError("失敗 : %d , 原因：%s", result, connection.errorMessage());
            rollBack(connection);
            return result;
        }
    }
    // A COMMIT can fail and leave the transaction open, hence the rollback.
    if ((result = connection.execute("COMMIT;")) != SQLITE_OK) {
        rollBack(connection);
        return result;
    }
    std::string dropped;
    for (const std::string& name : names)
        dropped += (dropped.empty() ? "" : ", ") + name;
    // Says that the tables of an import that stopped halfway were deleted, and names them.
    engine::logInfo("途中で止まった取り込みの表を削除: %s", dropped.c_str());
    return SQLITE_OK;
}

int sqliteDAO::createTable() {
    SqliteConnection connection;
    const int opened = connection.open(dbPath);
    if (opened != SQLITE_OK) {
        engine::logError("データベース作成失敗");
        ENGINE_ASSERT_LOG();
        return opened;
    }
    return createTableOn(connection, true);
}

// Creates the table, or extends an existing one by the columns it lacks. An existing table keeps
// its rows and gets no index here, and its result is SQLITE_OK whether or not a column was added.
int sqliteDAO::createTableOn(SqliteConnection& connection, bool indexed) {
    if (!hasUsableColumns())
        return SQLITE_ERROR;
    if (existTable(connection)) {
        if (!isLackingForColumns(connection))
            engine::logDebug("%sは既にある", tableName.c_str());
        return SQLITE_OK;
    }
    std::string columns;
    for (size_t i = 0; i < columnNames.size(); ++i) {
        if (i)
            columns += ", ";
        // The column name is quoted, but the type and the table name go into the SQL as they are,
        // so the hasUsableColumns() check has to come first.
        columns += ColumnClause::quoteIdentifier(columnNames[i]) + " " + columnTypes[i];
    }
    const std::string sql = (boost::format("CREATE TABLE %s (%s);") % tableName % columns).str();
    engine::logDebug("SQL : %s", sql.c_str());
    const int result = connection.execute(sql);
    if (result != SQLITE_OK) {
        engine::logError("失敗 create　:%d ，原因:%s\n", result, connection.errorMessage());
        engine::logError("失敗時のsql = %s", sql.c_str());
        ENGINE_ASSERT_LOG();
        return result;
    }
    // Staged tables pass false and are indexed after their rows are in: building an index once
    // costs less than updating it for each row.
    return indexed ? createIndexOn(connection) : SQLITE_OK;
}

// Indexes a script table by its route column. Tables without such a column, and tables already
// indexed under either name, return SQLITE_OK with nothing done.
int sqliteDAO::createIndexOn(SqliteConnection& connection) {
    // A staged table is indexed under its final name's index, or under the second name while the
    // table it replaces still holds the first.
    std::string finalName = tableName;
    // "talk_detail__staged" is treated as "talk_detail" when looking up the column and forming the
    // index name.
    if (finalName.ends_with(kStagingSuffix))
        finalName.resize(finalName.size() - std::string_view(kStagingSuffix).size());
    const char* column = indexedColumnOf(finalName);
    if (!column || std::find(columnNames.begin(), columnNames.end(), column) == columnNames.end())
        return SQLITE_OK;
    std::string index;
    // An index stays with its table through a rename, so successive imports alternate. The first
    // import of talk_detail takes talk_detail_routeId; during the second that name still belongs
    // to the live table, so the staged one takes talk_detail_routeId_2. The swap drops the old
    // table with its index, which frees the first name for the third import.
    for (const std::string& name : {finalName + "_" + column, finalName + "_" + column + "_2"}) {
        const std::string indexed = indexedTableOf(connection, name);
        if (indexed == tableName)
            return SQLITE_OK;
        // The first free name is remembered but the loop goes on, since the second name may
        // already belong to this table.
        if (indexed.empty() && index.empty())
            index = name;
    }
    const std::string sql = (boost::format("CREATE INDEX %s ON %s (%s);") % index % tableName %
                             ColumnClause::quoteIdentifier(column))
                                .str();
    engine::logDebug("SQL : %s", sql.c_str());
    const int result = connection.execute(sql);
    if (result != SQLITE_OK)
        engine::logError("失敗 index :%d ，原因:%s", result, connection.errorMessage());
    return result;
}

// Compares the number of columns, not their names, and adds those beyond the present count. A
// table with 3 columns and a list of 5 gets the columns at index 3 and 4, so new columns belong at
// the end of the list. Returns false when the counts are equal, otherwise true.
bool sqliteDAO::isLackingForColumns(SqliteConnection& connection) {
    const std::string sql = (boost::format("select * from %s where %s = 1") % tableName %
                             ColumnClause::quoteIdentifier(keyColumn()))
                                .str();
    engine::logDebug("sql:%s", sql.c_str());
    size_t present = 0;
    {
        // The statement is prepared for its column count and not stepped. The inner scope
        // finalizes it before the table is altered.
        SqliteStatement statement;
        if (statement.prepare(connection, sql) == SQLITE_OK)
            present = static_cast<size_t>(statement.columnCount());
    }
    if (present == columnNames.size())
        return false;
    // Stopping at the first failure keeps the order of the columns: adding a later one would shift
    // the positions, and the next call resumes at the missing column.
    for (size_t index = present; index < columnNames.size(); ++index) {
        if (alterTableOn(connection, index) != SQLITE_OK)
            break;
        engine::logDebug("[ALTER TABLE]::%zu番目のカラム追加成功", index);
    }
    return true;
}

// Adds the column at this index of the list. ADD COLUMN appends to the end of the table, so the
// index should equal the number of columns already there.
int sqliteDAO::alterTableOn(SqliteConnection& connection, size_t index) {
    if (index >= columnNames.size() || !hasUsableColumns()) {
        ENGINE_ASSERT_LOG();
        return SQLITE_MISUSE;
    }
    const std::string sql = (boost::format("ALTER TABLE %s ADD COLUMN %s %s;") % tableName %
                             ColumnClause::quoteIdentifier(columnNames[index]) % columnTypes[index])
                                .str();
    const int result = connection.execute(sql);
    if (result != SQLITE_OK) {
        engine::logError("sql:%s", sql.c_str());
        engine::logError("失敗 alter　:%d ，原因:%s\n", result, connection.errorMessage());
        ENGINE_ASSERT_LOG();
    }
    return result;
}

int sqliteDAO::alterTable(size_t index) {
    SqliteConnection connection;
    const int opened = connection.open(dbPath);
    if (opened != SQLITE_OK) {
        engine::logError("OPEN WRONG");
        return opened;
    }
    // A missing table is no error: createTable() makes it with all columns.
    if (!existTable(connection)) {
        engine::logDebug("%sは存在していない", tableName.c_str());
        return SQLITE_OK;
    }
    return alterTableOn(connection, index);
}

int sqliteDAO::dropTable() {
    // An import drops, creates and fills in turn: refusing unusable columns before the drop keeps
    // the old table and its rows.
    if (!hasUsableColumns())
        return SQLITE_ERROR;
    SqliteConnection connection;
    const int opened = connection.open(dbPath);
    if (opened != SQLITE_OK) {
        engine::logError("OPEN WRONG");
        return opened;
    }
    return dropTableOn(connection);
}

// A missing table counts as dropped, so callers need not ask first. The table's indexes go with
// it, which frees their names.
int sqliteDAO::dropTableOn(SqliteConnection& connection) {
    if (!existTable(connection)) {
        engine::logDebug("%sは存在していない", tableName.c_str());
        return SQLITE_OK;
    }
    const std::string sql = (boost::format("DROP TABLE %s ") % tableName).str();
    engine::logDebug("SQL : %s", sql.c_str());
    const int result = connection.execute(sql);
    if (result != SQLITE_OK)
        engine::logError("失敗 : %d , 原因：%s", result, connection.errorMessage());
    return result;
}

// ---- bulk import and package replacement ----------------------------------------------------

namespace {

// The number the C library reads from the start of the text, as from a string's c_str(): the
// texts are views, not ended by a null character. A text that starts as a plain decimal number
// reads the same through from_chars, without the copy and the library's locale.
template <class Number, Number (*read)(const char*, char**)>
Number leadingNumber(std::string_view text, bool whole) {
    const char* const last = text.data() + text.size();
    // Leading blanks and a plus sign are left to the C function, because from_chars accepts
    // neither.
    if (!text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-')) {
        Number number{};
        const auto [end, failure] = std::from_chars(text.data(), last, number);
        // With whole set, a number followed by other text goes to the C function: from_chars reads
        // "0x10" as 0 and stops at the x, while strtod reads 16. Without it "12abc" gives 12 at
        // once. A value out of range also falls through, so the C function decides: strtoll clamps
        // to the nearest limit.
        if (failure == std::errc() && (end == last || !whole))
            return number;
    }
    // Up to 63 characters are copied to the stack with a terminating null; longer texts need a
    // string. Empty text comes this way too and reads as 0.
    char buffer[64];
    if (text.size() < sizeof buffer) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
        return read(buffer, nullptr);
    }
    return read(std::string(text).c_str(), nullptr);
}

// Fixes the base at 10 and so gives strtoll the two-parameter form that leadingNumber takes.
long long strtoll10(const char* text, char** end) {
    return std::strtoll(text, end, 10);
}

}  // namespace

// Stores the rows from first up to but not including last with one reused statement. It neither
// begins nor rolls back a transaction: the caller must hold one, or each row would be committed by
// itself and a failure would leave the earlier rows in the table.
bool sqliteDAO::insertRowsOn(SqliteConnection& connection, const TextTable& rows, std::size_t first,
                             std::size_t last) {
    if (!hasUsableColumns())
        return false;
    const std::string sql = (boost::format("INSERT INTO %s (%s) VALUES (%s);") % tableName %
                             ColumnClause::quotedList(columnNames) % placeholders(columnNames.size()))
                                .str();
    engine::logDebug("sql:%s", sql.c_str());
    SqliteStatement statement;
    int result = statement.prepare(connection, sql);
    if (result != SQLITE_OK || !statement) {
        engine::logError("PREPARE実行失敗 : %d , 原因：%s", result, connection.errorMessage());
        ENGINE_ASSERT_LOG();
        return false;
    }
    using Binding = ColumnClause::Binding;
    // The types are translated once per column here, not again for each cell.
    std::vector<Binding> bindings;
    for (const auto& type : columnTypes)
        bindings.push_back(ColumnClause::bindingOf(type));
    for (; first != last; ++first) {
        const TextTable::Row row = rows[first];
        // Values beyond the table's columns are not bound; missing ones stay NULL.
        const size_t bound = std::min(row.size(), columnNames.size());
        for (size_t k = 0; k < bound; ++k) {
            const int position = static_cast<int>(k + 1);
            switch (bindings[k]) {
                case Binding::Integer:
                    statement.bindInt64(position, leadingNumber<long long, strtoll10>(row[k], false));
                    break;
                case Binding::Text:
                    // The rows outlive the step, so the text need not be copied.
                    statement.bindTextInPlace(position, row[k]);
                    break;
                case Binding::Real:
                    statement.bindDouble(position, leadingNumber<double, std::strtod>(row[k], true));
                    break;
                // Nothing is bound, so the column stays NULL whatever the cell says.
                case Binding::Null:
                    break;
            }
        }
        // An INSERT returns no rows, so any result other than SQLITE_DONE is a failure.
        if ((result = statement.step()) != SQLITE_DONE) {
            engine::logError("SQL実行失敗 : %d , 原因：%s", result, connection.errorMessage());
            ENGINE_ASSERT_LOG();
            return false;
        }
        // A statement that has been stepped refuses new bindings until it is reset.
        if ((result = statement.reset()) != SQLITE_OK) {
            engine::logError("リセット失敗 : %d , 原因：%s", result, connection.errorMessage());
            ENGINE_ASSERT_LOG();
            return false;
        }
        // A reset keeps the old bindings. Without this, a row of 2 cells after one of 3 would
        // store the third value of the row before.
        if ((result = statement.clearBindings()) != SQLITE_OK) {
            engine::logError("クリアバインディング失敗 : %d , 原因：%s", result, connection.errorMessage());
            ENGINE_ASSERT_LOG();
            return false;
        }
    }
    return true;
}

// Adds the rows to the table in one transaction, all or none. Returns 0 on success and 1 on any
// failure, not a SQLite code.
int sqliteDAO::insertParseData(const TextRows& rows) {
    SqliteConnection connection;
    if (connection.open(dbPath) != SQLITE_OK)
        return 1;
    if (connection.execute("BEGIN;") != SQLITE_OK) {
        engine::logError("BEGINの失敗 : %s", connection.errorMessage());
        ENGINE_ASSERT_LOG();
        return 1;
    }
    // Every failure rolls back: a transaction left open would keep the write lock and make every
    // later save of this process fail.
    const TextTable table(rows);
    if (!insertRowsOn(connection, table, 0, table.size())) {
        rollBack(connection);
        return 1;
    }
    const int committed = connection.execute("COMMIT;");
    if (committed != SQLITE_OK) {
        engine::logError("コミット失敗 : %d , 原因：%s", committed, connection.errorMessage());
        rollBack(connection);
        ENGINE_ASSERT_LOG();
        return 1;
    }
    return 0;
}

// Runs a whole replacement at once. Without a row limit it takes four steps: create the staged
// tables, fill them all, index them, swap. An empty list is done in the first.
int sqliteDAO::replaceTables(std::vector<TableReplacement> tables) {
    StagedReplacement replacement(std::move(tables));
    bool done = false;
    int result = SQLITE_OK;
    while (result == SQLITE_OK && !done)
        result = replacement.step(std::numeric_limits<size_t>::max(), done);
    return result;
}

sqliteDAO::StagedReplacement::StagedReplacement(std::vector<TableReplacement> replacing)
    : tables(std::move(replacing)) {}

sqliteDAO::StagedReplacement::~StagedReplacement() {
    // Set once keepPagesCached() has read the old size. A replacement that did not get that far
    // has changed nothing, and its table list may be empty, so front() must not be reached.
    if (!defaultCacheSize)
        return;
    SqliteConnection connection;
    if (connection.open(tables.front().table->dbPath) == SQLITE_OK)
        connection.execute("PRAGMA cache_size = " + std::to_string(*defaultCacheSize) + ";");
}

// The rows stored by the steps stay cached for the index built over them, and the old tables'
// pages for their drop: read back through the codec, every page would be decrypted again. The
// connection that stays open after the replacement gets its default back.
void sqliteDAO::StagedReplacement::keepPagesCached(SqliteConnection& connection) {
    // Read just once: a later step may meet a connection that already has the import size and
    // would take that for the default.
    if (!defaultCacheSize) {
        SqliteStatement size;
        // Without a known default there would be nothing to restore, so the cache size is left
        // alone.
        if (size.prepare(connection, "PRAGMA cache_size;") != SQLITE_OK || size.step() != SQLITE_ROW)
            return;
        defaultCacheSize = size.columnInt64(0);
    }
    connection.execute("PRAGMA cache_size = " + std::to_string(kImportCacheSize) + ";");
}

// Does one phase per call, each in its own transaction, so that the caller can spread an import
// over time: create the staged tables, insert up to the given number of rows per call, build the
// indexes, swap. The phase follows from staged, table and indexed. Call it until done is true or
// the result is not SQLITE_OK.
int sqliteDAO::StagedReplacement::step(size_t rows, bool& done) {
    done = false;
    // A failure is final: later calls repeat its code and touch nothing.
    if (failure != SQLITE_OK)
        return failure;
    if (tables.empty()) {
        done = true;
        return SQLITE_OK;
    }
    SqliteConnection connection;
    // Checked once, before anything is written. The tables must share one database file, since a
    // single connection and transaction serve them all.
    if (staged.empty()) {
        for (const auto& replacement : tables) {
            if (!replacement.table || replacement.table->dbPath != tables.front().table->dbPath) {
                ENGINE_ASSERT_LOG();
                return failure = SQLITE_MISUSE;
            }
            const auto& structure = replacement.structure;
            if (structure.size() < 2 ||
                !ColumnClause::isUsable(replacement.tableName, structure[0], structure[1]))
                return failure = SQLITE_ERROR;
        }
    }
    int result = connection.open(tables.front().table->dbPath);
    if (result != SQLITE_OK) {
        engine::logError("OPEN WRONG");
        return fail(connection, result);
    }
    // The library overwrites every freed page by default, which doubles the cost of a package
    // import for nothing: the dropped rows are public content and the file is encrypted anyway.
    connection.execute("PRAGMA secure_delete = OFF;");
    keepPagesCached(connection);
    if ((result = connection.execute("BEGIN;")) != SQLITE_OK) {
        engine::logError("BEGINの失敗 : %s", connection.errorMessage());
        ENGINE_ASSERT_LOG();
        return fail(connection, result);
    }
    // No staged table yet means the first phase; table counts the filled ones, so reaching the end
    // of the list leads on to the indexes and then to the swap.
    if (staged.empty()) {
        result = createStagedTables(connection);
    } else if (table < tables.size()) {
        result = insertRows(connection, rows);
    } else if (!indexed) {
        result = createIndexes(connection);
    } else {
        result = swap(connection);
        // Provisional: a failing COMMIT below takes it back.
        done = result == SQLITE_OK;
    }
    if (result != SQLITE_OK)
        return fail(connection, result);
    if ((result = connection.execute("COMMIT;")) != SQLITE_OK) {
        engine::logError("コミット失敗 : %d , 原因：%s", result, connection.errorMessage());
        ENGINE_ASSERT_LOG();
        done = false;
        return fail(connection, result);
    }
    // The DAOs learn their new name and columns after the commit, so a failed replacement leaves
    // them describing the tables that are still in the file.
    if (done) {
        for (const auto& replacement : tables)
            replacement.table->initParam(replacement.tableName, replacement.structure);
    }
    return SQLITE_OK;
}

// Tables staged by a replacement that never finished are dropped first, so that their rows do
// not join the new ones.
int sqliteDAO::StagedReplacement::createStagedTables(SqliteConnection& connection) {
    for (const auto& replacement : tables) {
        auto table = std::make_unique<GenericTable>();
        table->setDBPath(replacement.table->dbPath);
        // The staged table has the new structure under the suffixed name; the live table and its
        // DAO stay as they are.
        table->initParam(replacement.tableName + kStagingSuffix, replacement.structure);
        int result = table->dropTableOn(connection);
        if (result == SQLITE_OK)
            result = table->createTableOn(connection, false);
        if (result != SQLITE_OK)
            return result;
        // Added once the table exists. If a later one fails, fail() rolls the whole phase back,
        // and its drops then find nothing to do.
        staged.push_back(std::move(table));
    }
    return SQLITE_OK;
}

// Continues where the last step stopped, across table borders. With tables of 5 and 3 rows and
// steps of 4, the first step stores rows 0 to 3 of the first table, the second stores its row 4
// and rows 0 to 2 of the next.
int sqliteDAO::StagedReplacement::insertRows(SqliteConnection& connection, size_t rows) {
    // A row count of 0 makes no progress, so the caller must pass at least 1.
    while (rows > 0 && table < tables.size()) {
        const TextTable& all = tables[table].rows;
        const size_t count = std::min(rows, all.size() - row);
        if (!staged[table]->insertRowsOn(connection, all, row, row + count))
            return SQLITE_ERROR;
        rows -= count;
        row += count;
        // An empty table gets here with a count of 0 and is passed over at once.
        if (row == all.size()) {
            ++table;
            row = 0;
        }
    }
    return SQLITE_OK;
}

int sqliteDAO::StagedReplacement::createIndexes(SqliteConnection& connection) {
    for (const auto& table : staged) {
        if (const int result = table->createIndexOn(connection); result != SQLITE_OK)
            return result;
    }
    // Set after the last index, which moves the next step on to the swap.
    indexed = true;
    return SQLITE_OK;
}

// The old tables dropped, the staged ones renamed in their place, in one transaction.
int sqliteDAO::StagedReplacement::swap(SqliteConnection& connection) {
    // Each old table must go before its successor is renamed, since the name has to be free. If
    // one table fails, the rollback brings back those already exchanged, so readers see either the
    // old set or the new one.
    for (size_t i = 0; i < tables.size(); ++i) {
        // A temporary object does the drop, so the caller's DAO is not changed before the commit.
        GenericTable old;
        old.setDBPath(tables[i].table->dbPath);
        old.setTableName(tables[i].tableName);
        int result = old.dropTableOn(connection);
        if (result != SQLITE_OK)
            return result;
        const std::string sql =
            (boost::format("ALTER TABLE %s RENAME TO %s;") % staged[i]->tableName % tables[i].tableName)
                .str();
        engine::logDebug("SQL : %s", sql.c_str());
        if ((result = connection.execute(sql)) != SQLITE_OK) {
            engine::logError("失敗 : %d , 原因：%s", result, connection.errorMessage());
            return result;
        }
    }
    return SQLITE_OK;
}

// Ends the replacement after an error and returns that error, whatever the cleaning up gives.
// Without an open connection it just records the failure.
int sqliteDAO::StagedReplacement::fail(SqliteConnection& connection, int result) {
    if (connection.handle()) {
        // Undoes the current step alone. Staged tables committed by earlier steps remain, so they
        // are dropped in a transaction of their own; what cannot be dropped now is left for
        // dropStagedTables() or the next import.
        rollBack(connection);
        // The staged tables go; what the game reads was never touched.
        if (!staged.empty() && connection.execute("BEGIN;") == SQLITE_OK) {
            for (auto& table : staged)
                table->dropTableOn(connection);
            if (connection.execute("COMMIT;") != SQLITE_OK)
                rollBack(connection);
        }
    }
    staged.clear();
    // step() returns this code from now on.
    failure = result;
    return result;
}

// ---- single-row writes ----------------------------------------------------------------------

int sqliteDAO::write(const std::string& sql, const std::vector<std::string>& values,
                     const Assignments* assignments, const Record& condition) {
    // Both single-row writes end here. The values are bound as text in the order of the
    // placeholders. The assignments are given for an update, which may then be skipped, and are
    // null for an insert.
    engine::logDebug("SQL : %s", sql.c_str());
    SqliteConnection connection;
    int result = connection.open(dbPath);
    if (result != SQLITE_OK) {
        if (isFirstWriteFailureOfItsKind(result))
            engine::logError("OPEN WRONG");
        return result;
    }
    WrittenRows& written = WrittenRows::getInstance();
    // Asked after the open, because what is held counts just for the connection that wrote it.
    if (assignments && written.holds(connection, tableName, *assignments, condition)) {
        engine::logDebug("unchanged, not written again");
        return SQLITE_OK;
    }
    SqliteStatement statement;
    result = statement.prepareKept(connection, sql);
    if (result == SQLITE_OK)
        result = statement.bindTexts(values);
    // An UPDATE that matches no row also ends with SQLITE_DONE, so success does not mean that a
    // row was changed. The error code is read directly after the step, before another call on the
    // connection can replace it.
    if (result == SQLITE_OK)
        result = statement.step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(connection.handle());
    if (result == SQLITE_OK) {
        engine::logDebug("OK! %d, %s", result, connection.errorMessage());
        // Must follow the one counted step directly: note() expects the write count to have grown
        // by exactly one.
        written.note(connection, tableName, assignments, condition);
    } else {
        written.forget();
        if (isFirstWriteFailureOfItsKind(result))
            engine::logError("失敗 : %d , 原因：%s", result, connection.errorMessage());
    }
    return result;
}

int sqliteDAO::insertDataBySentence(const std::vector<std::string>& columns,
                                    const std::vector<std::string>& values) {
    // The columns give the number of placeholders, so a different number of values could not be
    // matched to them.
    if (columns.empty() || columns.size() != values.size()) {
        ENGINE_ASSERT_LOG();
        return SQLITE_MISUSE;
    }
    const std::string sql = (boost::format("INSERT INTO %s (%s) VALUES (%s);") % tableName %
                             ColumnClause::quotedList(columns) % placeholders(columns.size()))
                                .str();
    // Null assignments make WrittenRows forget this table, so the next update is written even if
    // its values are unchanged.
    return write(sql, values, nullptr, {});
}

int sqliteDAO::updateBySentence(const Assignments& assignments, const Record& condition) {
    if (assignments.empty()) {
        ENGINE_ASSERT_LOG();
        return SQLITE_MISUSE;
    }
    std::vector<std::string> values;
    // Setting level to 5 where id is 1 gives the values {5, 1} for SET "level" = ? WHERE "id" = ?;
    // exchanging these two calls would bind each value to the wrong column.
    const std::vector<std::string> assigned = columnsOf(assignments, values);
    const std::vector<std::string> compared = columnsOf(condition, values);
    std::string sql = (boost::format("UPDATE %s SET %s") % tableName % comparisons(assigned, ", ")).str();
    // An empty condition leaves out WHERE, and the update then applies to all rows of the table.
    if (!compared.empty())
        sql += " WHERE " + comparisons(compared, " AND ");
    sql += ";";
    return write(sql, values, &assignments, condition);
}

// ---- reads ----------------------------------------------------------------------------------

Record sqliteDAO::getDataById(long long id) {
    // An empty record stands for a missing row as well as for a failed open or statement.
    SqliteConnection connection;
    if (connection.open(dbPath) != SQLITE_OK)
        return {};
    const std::string sql = (boost::format("SELECT * FROM %s WHERE %s = ?;") % tableName %
                             ColumnClause::quoteIdentifier(keyColumn()))
                                .str();
    engine::logDebug("sql:%s", sql.c_str());
    // Declared after the connection and so destroyed before it, as a kept statement requires; the
    // methods below keep the same order.
    SqliteStatement statement;
    if (statement.prepareKept(connection, sql) != SQLITE_OK)
        return {};
    statement.bindInt64(1, id);
    return statement.step() == SQLITE_ROW ? statement.readRecord() : Record{};
}

// Reads the whole row and picks one column. A missing row, an unknown column and a NULL value all
// give empty text.
std::string sqliteDAO::getOneDataById(long long id, const std::string& column) {
    const Record row = getDataById(id);
    const auto it = row.find(column);
    return it == row.end() ? std::string() : it->second;
}

RecordList sqliteDAO::getAllData() {
    SqliteConnection connection;
    if (connection.open(dbPath) != SQLITE_OK) {
        ENGINE_ASSERT_LOG();
        engine::logError("DBopen失敗");
        return {};
    }
    const std::string sql = (boost::format("select * from %s") % tableName).str();
    engine::logDebug("SQL : %s", sql.c_str());
    RecordList rows;
    SqliteStatement statement;
    if (statement.prepareKept(connection, sql) != SQLITE_OK)
        return rows;
    // An error ends the loop just as the last row does, so the rows read up to then are returned.
    while (statement.step() == SQLITE_ROW)
        rows.push_back(statement.readRecord());
    return rows;
}

RecordList sqliteDAO::getDataBySentence(const std::string& condition, const std::vector<std::string>& values,
                                        int limit) {
    SqliteConnection connection;
    if (connection.open(dbPath) != SQLITE_OK) {
        ENGINE_ASSERT_LOG();
        engine::logError("DBopen失敗");
        return {};
    }
    // The condition becomes part of the SQL as it stands, so values belong in the list and are
    // marked by "?" in the text. A fixed text also lets the kept statement be found again.
    std::string sql = (boost::format("SELECT * FROM %s WHERE %s") % tableName % condition).str();
    // The limit is a placeholder too, so one kept statement serves all limits. Zero or less means
    // no limit.
    if (limit > 0)
        sql += " LIMIT ?";
    engine::logDebug("SQL : %s", sql.c_str());
    RecordList rows;
    SqliteStatement statement;
    if (statement.prepareKept(connection, sql) != SQLITE_OK || statement.bindTexts(values) != SQLITE_OK)
        return rows;
    // The limit follows the condition's values: with two of them it is bound at position 3.
    if (limit > 0)
        statement.bindInt64(static_cast<int>(values.size() + 1), limit);
    while (statement.step() == SQLITE_ROW)
        rows.push_back(statement.readRecord());
    return rows;
}

RecordList sqliteDAO::getDataByCondition(const Record& condition) {
    std::vector<std::string> values;
    // The columns are joined by AND, so a row must match them all. An empty condition leaves
    // nothing after WHERE; the statement is then not prepared and the list comes back empty.
    const std::string text = comparisons(columnsOf(condition, values), " AND ");
    engine::logDebug("sql : %s", text.c_str());
    return getDataBySentence(text, values, 0);
}

// Returns -1 when the database cannot be opened. 0 stands for an empty table and also for a
// statement that fails. Rows whose id is NULL are not counted.
int sqliteDAO::countAlldata() {
    SqliteConnection connection;
    if (connection.open(dbPath) != SQLITE_OK) {
        ENGINE_ASSERT_LOG();
        engine::logError("DBopen失敗");
        return -1;
    }
    const std::string sql = (boost::format("select count(id) from %s") % tableName).str();
    engine::logDebug("SQL : %s", sql.c_str());
    SqliteStatement statement;
    if (statement.prepareKept(connection, sql) != SQLITE_OK || statement.step() != SQLITE_ROW)
        return 0;
    return static_cast<int>(statement.columnInt64(0));
}
