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
#include <cstdlib>
#include <set>

#include "DataModel/DAO/ColumnClause.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/SqliteStatement.h"

namespace {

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

std::array<sqliteDAO*, sqliteDAO::kTableCount>& instances() {
    static std::array<sqliteDAO*, sqliteDAO::kTableCount> byKind{};
    return byKind;
}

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
    std::vector<std::string> columns;
    for (const auto& [column, value] : pairs) {
        columns.push_back(column);
        values.push_back(value);
    }
    return columns;
}

// A package's table is filled under this suffix before it takes the place of the old one.
constexpr const char* kStagingSuffix = "__staged";

void rollBack(SqliteConnection& connection) {
    connection.execute("ROLLBACK;");
}

bool tableExists(SqliteConnection& connection, const std::string& name) {
    SqliteStatement statement;
    if (statement.prepare(connection,
                          "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?;") !=
        SQLITE_OK) {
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
    return logged.insert(result & 0xff).second;
}

// Script lines are read by their route id and the ids that extend it; without an index every talk
// would scan the whole table of lines.
const char* indexedColumnOf(const std::string& table) {
    static const std::set<std::string> scriptTables = {"talk_detail", "talkTv_detail", "story_talkDetail"};
    return scriptTables.count(table) ? "routeId" : nullptr;
}

// The kinds are created through getInstance only; a plain subclass gives it access.
class GenericTable : public sqliteDAO {};

}  // namespace

// ---- instances by kind ----------------------------------------------------------------------

sqliteDAO::sqliteDAO() : dbPath(engine::FileUtils::getInstance()->getWritablePath() + databaseFileName()) {
    engine::logDebug("path:%s", dbPath.c_str());
}

sqliteDAO::sqliteDAO(const std::string& table, const std::string& keyColumnName) : sqliteDAO() {
    tableName = table;
    columnNames = {keyColumnName};
}

sqliteDAO* sqliteDAO::getInstance(kTable kind) {
    if (kind < 0 || kind >= kTableCount) {
        ENGINE_ASSERT_LOG();
        return nullptr;
    }
    auto& byKind = instances();
    if (!byKind[kind]) {
        byKind[kind] = new GenericTable();
        engine::ProcessState::onReset([kind] {
            delete instances()[kind];
            instances()[kind] = nullptr;
        });
    }
    return byKind[kind];
}

const char* sqliteDAO::tableNameOf(kTable kind) {
    return kind >= 0 && kind < kTableCount ? kTableNames[kind] : "";
}

// ---- column structure and schema ------------------------------------------------------------------------

void sqliteDAO::initParam(const std::string& name, const TextRows& structure) {
    tableName = name;
    columnNames = structure.size() > 0 ? structure[0] : std::vector<std::string>{};
    columnTypes = structure.size() > 1 ? structure[1] : std::vector<std::string>{};
}

bool sqliteDAO::hasUsableColumns() const {
    return ColumnClause::isUsable(tableName, columnNames, columnTypes);
}

const std::string& sqliteDAO::keyColumn() const {
    static const std::string id = "id";
    return columnNames.empty() ? id : columnNames.front();
}

bool sqliteDAO::existTable(SqliteConnection& connection) {
    return tableExists(connection, tableName);
}

bool sqliteDAO::hasTables(const std::string& path, const std::vector<kTable>& kinds) {
    SqliteConnection connection;
    if (connection.open(path, true) != SQLITE_OK)
        return false;
    return std::all_of(kinds.begin(), kinds.end(),
                       [&](kTable kind) { return tableExists(connection, tableNameOf(kind)); });
}

int sqliteDAO::createTable() {
    SqliteConnection connection;
    const int opened = connection.open(dbPath);
    if (opened != SQLITE_OK) {
        engine::logError("データベース作成失敗");
        ENGINE_ASSERT_LOG();
        return opened;
    }
    return createTableOn(connection);
}

int sqliteDAO::createTableOn(SqliteConnection& connection) {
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
    return createIndexOn(connection);
}

int sqliteDAO::createIndexOn(SqliteConnection& connection) {
    const char* column = indexedColumnOf(tableName);
    if (!column || std::find(columnNames.begin(), columnNames.end(), column) == columnNames.end())
        return SQLITE_OK;
    const std::string sql = (boost::format("CREATE INDEX IF NOT EXISTS %s_%s ON %s (%s);") % tableName %
                             column % tableName % ColumnClause::quoteIdentifier(column))
                                .str();
    engine::logDebug("SQL : %s", sql.c_str());
    const int result = connection.execute(sql);
    if (result != SQLITE_OK)
        engine::logError("失敗 index :%d ，原因:%s", result, connection.errorMessage());
    return result;
}

bool sqliteDAO::isLackingForColumns(SqliteConnection& connection) {
    const std::string sql = (boost::format("select * from %s where %s = 1") % tableName %
                             ColumnClause::quoteIdentifier(keyColumn()))
                                .str();
    engine::logDebug("sql:%s", sql.c_str());
    size_t present = 0;
    {
        SqliteStatement statement;
        if (statement.prepare(connection, sql) == SQLITE_OK)
            present = static_cast<size_t>(statement.columnCount());
    }
    if (present == columnNames.size())
        return false;
    for (size_t index = present; index < columnNames.size(); ++index) {
        if (alterTableOn(connection, index) != SQLITE_OK)
            break;
        engine::logDebug("[ALTER TABLE]::%zu番目のカラム追加成功", index);
    }
    return true;
}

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

bool sqliteDAO::insertRowsOn(SqliteConnection& connection, const TextRows& rows) {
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
    std::vector<Binding> bindings;
    for (const auto& type : columnTypes)
        bindings.push_back(ColumnClause::bindingOf(type));
    for (const auto& row : rows) {
        // Values beyond the table's columns are not bound; missing ones stay NULL.
        const size_t bound = std::min(row.size(), columnNames.size());
        for (size_t k = 0; k < bound; ++k) {
            const int position = static_cast<int>(k + 1);
            switch (bindings[k]) {
                case Binding::Integer:
                    statement.bindInt64(position, std::strtoll(row[k].c_str(), nullptr, 10));
                    break;
                case Binding::Text:
                    // The rows outlive the step, so the text need not be copied.
                    statement.bindTextInPlace(position, row[k]);
                    break;
                case Binding::Real:
                    statement.bindDouble(position, std::strtod(row[k].c_str(), nullptr));
                    break;
                case Binding::Null:
                    break;
            }
        }
        if ((result = statement.step()) != SQLITE_DONE) {
            engine::logError("SQL実行失敗 : %d , 原因：%s", result, connection.errorMessage());
            ENGINE_ASSERT_LOG();
            return false;
        }
        if ((result = statement.reset()) != SQLITE_OK) {
            engine::logError("リセット失敗 : %d , 原因：%s", result, connection.errorMessage());
            ENGINE_ASSERT_LOG();
            return false;
        }
        if ((result = statement.clearBindings()) != SQLITE_OK) {
            engine::logError("クリアバインディング失敗 : %d , 原因：%s", result, connection.errorMessage());
            ENGINE_ASSERT_LOG();
            return false;
        }
    }
    return true;
}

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
    if (!insertRowsOn(connection, rows)) {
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

int sqliteDAO::replaceTables(const std::vector<TableReplacement>& tables) {
    if (tables.empty())
        return SQLITE_OK;
    for (const auto& replacement : tables) {
        const bool sameDatabase =
            replacement.table && replacement.table->dbPath == tables.front().table->dbPath;
        if (!sameDatabase) {
            ENGINE_ASSERT_LOG();
            return SQLITE_MISUSE;
        }
        const auto& structure = replacement.structure;
        if (structure.size() < 2 ||
            !ColumnClause::isUsable(replacement.tableName, structure[0], structure[1]))
            return SQLITE_ERROR;
    }
    SqliteConnection connection;
    int result = connection.open(tables.front().table->dbPath);
    if (result != SQLITE_OK) {
        engine::logError("OPEN WRONG");
        return result;
    }
    // The library overwrites every freed page by default, which doubles the cost of a package
    // import for nothing: the dropped rows are public content and the file is encrypted anyway.
    connection.execute("PRAGMA secure_delete = OFF;");
    if ((result = connection.execute("BEGIN;")) != SQLITE_OK) {
        engine::logError("BEGINの失敗 : %s", connection.errorMessage());
        ENGINE_ASSERT_LOG();
        return result;
    }
    struct PreviousColumns {
        std::string tableName;
        std::vector<std::string> names;
        std::vector<std::string> types;
    };
    std::vector<PreviousColumns> previous;
    for (const auto& replacement : tables) {
        sqliteDAO& table = *replacement.table;
        previous.push_back({table.tableName, table.columnNames, table.columnTypes});
    }
    auto fail = [&](int code) {
        rollBack(connection);
        for (size_t i = 0; i < tables.size(); ++i) {
            sqliteDAO& table = *tables[i].table;
            table.tableName = previous[i].tableName;
            table.columnNames = previous[i].names;
            table.columnTypes = previous[i].types;
        }
        return code;
    };
    // The new content goes into fresh tables and the old ones are dropped last: a page freed inside
    // the transaction and taken again would have to be journaled first, which costs more than
    // writing the rows themselves.
    for (const auto& replacement : tables) {
        sqliteDAO& table = *replacement.table;
        table.initParam(replacement.tableName + kStagingSuffix, replacement.structure);
        if ((result = table.createTableOn(connection)) != SQLITE_OK)
            return fail(result);
        if (!table.insertRowsOn(connection, replacement.rows))
            return fail(SQLITE_ERROR);
    }
    for (const auto& replacement : tables) {
        sqliteDAO& table = *replacement.table;
        table.tableName = replacement.tableName;
        if ((result = table.dropTableOn(connection)) != SQLITE_OK)
            return fail(result);
        const std::string sql = (boost::format("ALTER TABLE %s%s RENAME TO %s;") % table.tableName %
                                 kStagingSuffix % table.tableName)
                                    .str();
        engine::logDebug("SQL : %s", sql.c_str());
        if ((result = connection.execute(sql)) != SQLITE_OK) {
            engine::logError("失敗 : %d , 原因：%s", result, connection.errorMessage());
            return fail(result);
        }
        // Built after the rows went in, which costs less than keeping it up row by row, and under
        // the table's own name, which the staged table could not take while the old one stood.
        if ((result = table.createIndexOn(connection)) != SQLITE_OK)
            return fail(result);
    }
    if ((result = connection.execute("COMMIT;")) != SQLITE_OK) {
        engine::logError("コミット失敗 : %d , 原因：%s", result, connection.errorMessage());
        ENGINE_ASSERT_LOG();
        return fail(result);
    }
    return SQLITE_OK;
}

// ---- single-row writes ----------------------------------------------------------------------

int sqliteDAO::write(const std::string& sql, const std::vector<std::string>& values) {
    engine::logDebug("SQL : %s", sql.c_str());
    SqliteConnection connection;
    int result = connection.open(dbPath);
    if (result != SQLITE_OK) {
        if (isFirstWriteFailureOfItsKind(result))
            engine::logError("OPEN WRONG");
        return result;
    }
    SqliteStatement statement;
    result = statement.prepare(connection, sql);
    if (result == SQLITE_OK)
        result = statement.bindTexts(values);
    if (result == SQLITE_OK)
        result = statement.step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(connection.handle());
    if (result == SQLITE_OK) {
        engine::logDebug("OK! %d, %s", result, connection.errorMessage());
    } else if (isFirstWriteFailureOfItsKind(result)) {
        engine::logError("失敗 : %d , 原因：%s", result, connection.errorMessage());
    }
    return result;
}

int sqliteDAO::insertDataBySentence(const std::vector<std::string>& columns,
                                    const std::vector<std::string>& values) {
    if (columns.empty() || columns.size() != values.size()) {
        ENGINE_ASSERT_LOG();
        return SQLITE_MISUSE;
    }
    const std::string sql = (boost::format("INSERT INTO %s (%s) VALUES (%s);") % tableName %
                             ColumnClause::quotedList(columns) % placeholders(columns.size()))
                                .str();
    return write(sql, values);
}

int sqliteDAO::updateBySentence(const Assignments& assignments, const Record& condition) {
    if (assignments.empty()) {
        ENGINE_ASSERT_LOG();
        return SQLITE_MISUSE;
    }
    std::vector<std::string> values;
    const std::vector<std::string> assigned = columnsOf(assignments, values);
    const std::vector<std::string> compared = columnsOf(condition, values);
    std::string sql = (boost::format("UPDATE %s SET %s") % tableName % comparisons(assigned, ", ")).str();
    if (!compared.empty())
        sql += " WHERE " + comparisons(compared, " AND ");
    sql += ";";
    return write(sql, values);
}

// ---- reads ----------------------------------------------------------------------------------

Record sqliteDAO::getDataById(long long id) {
    SqliteConnection connection;
    if (connection.open(dbPath) != SQLITE_OK)
        return {};
    const std::string sql = (boost::format("SELECT * FROM %s WHERE %s = ?;") % tableName %
                             ColumnClause::quoteIdentifier(keyColumn()))
                                .str();
    engine::logDebug("sql:%s", sql.c_str());
    SqliteStatement statement;
    if (statement.prepare(connection, sql) != SQLITE_OK)
        return {};
    statement.bindInt64(1, id);
    return statement.step() == SQLITE_ROW ? statement.readRecord() : Record{};
}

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
    if (statement.prepare(connection, sql) != SQLITE_OK)
        return rows;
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
    std::string sql = (boost::format("SELECT * FROM %s WHERE %s") % tableName % condition).str();
    if (limit > 0)
        sql += " LIMIT ?";
    engine::logDebug("SQL : %s", sql.c_str());
    RecordList rows;
    SqliteStatement statement;
    if (statement.prepare(connection, sql) != SQLITE_OK || statement.bindTexts(values) != SQLITE_OK)
        return rows;
    if (limit > 0)
        statement.bindInt64(static_cast<int>(values.size() + 1), limit);
    while (statement.step() == SQLITE_ROW)
        rows.push_back(statement.readRecord());
    return rows;
}

RecordList sqliteDAO::getDataByCondition(const Record& condition) {
    std::vector<std::string> values;
    const std::string text = comparisons(columnsOf(condition, values), " AND ");
    engine::logDebug("sql : %s", text.c_str());
    return getDataBySentence(text, values, 0);
}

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
    if (statement.prepare(connection, sql) != SQLITE_OK || statement.step() != SQLITE_ROW)
        return 0;
    return static_cast<int>(statement.columnInt64(0));
}
