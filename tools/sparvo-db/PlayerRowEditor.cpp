/*
 * Changes one row of a player table after checking the request against the table's real columns
 * and the ranges the game can hold. set() leads the way: it refuses master and unknown tables,
 * reads the columns from the database, has every assignment checked, and only then writes.
 * Refusals travel back as text, with an empty string meaning success. The write is one transaction
 * that updates the row or inserts it, so either all assignments are stored or none.
 */
#include "PlayerRowEditor.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "DataModel/DAO/ColumnClause.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/SqliteStatement.h"
#include "DataModel/DAO/sqliteDAO.h"

namespace {

// The whole text must be one decimal number: "12" and "-5" pass, while "", " 5", "+5" and "5x"
// give nothing. So does a number too large for 64 bits, which from_chars reports as an error.
std::optional<long long> integerOf(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Both ends belong to the range.
struct Range {
    long long min;
    long long max;
};

constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr long long kInt64Max = std::numeric_limits<std::int64_t>::max();
// What a 32-bit field of the game holds.
constexpr Range kInt32{std::numeric_limits<std::int32_t>::min(), kInt32Max};
// Counts and points, which the game's rules never take below zero.
constexpr Range kCount32{0, kInt32Max};
constexpr Range kCount64{0, kInt64Max};
// Times in seconds since the epoch: never before it, and no later than the year 9999, so that the
// intervals the game adds to them stay far from overflowing.
constexpr Range kTime{0, 253402300799};
// Flags are stored as integers, so 2 or -1 is refused and not taken as true.
constexpr Range kFlag{0, 1};

// By table and column; an integer column not named here is read by the game as 32 bits.
const std::map<std::pair<std::string, std::string>, Range> kRanges = {
    {{"player", "nextAddItemTime"}, kTime},
    {{"player", "carePoint"}, kCount64},
    {{"player", "totalCarePoint"}, kCount64},
    {{"player", "talkCount"}, kCount32},
    {{"player", "tvCount"}, kCount32},
    {{"player", "tvTotalCount"}, kCount32},
    {{"player", "careCount"}, kCount32},
    {{"player", "totalCareCount"}, kCount32},
    {{"player", "firstPlayedAt"}, kTime},
    {{"player", "lastPlayedAt"}, kTime},
    {{"player", "foxFlg"}, kFlag},
    {{"player", "talkRecoverAt"}, kTime},
    {{"player", "tvRecoverAt"}, kTime},
    {{"player", "lastAdDisplayedAt"}, kTime},
    {{"player", "isDailyShared"}, kFlag},
    {{"player", "dailyShareRecoverAt"}, kTime},
    {{"player", "isReview"}, kFlag},
    {{"player", "notReview"}, kFlag},
    {{"playerSetting", "bgm"}, kFlag},
    {{"playerSetting", "se"}, kFlag},
    {{"playerSetting", "voice"}, kFlag},
    {{"playerSetting", "noticeTalkCout"}, kFlag},
    {{"playerSetting", "noticeTvCount"}, kFlag},
    {{"playerChara", "elapsedTime"}, kCount64},
    {{"playerChara", "fanCount"}, kCount64},
    {{"playerChara", "talkCount"}, kCount64},
    {{"playerItem", "count"}, kCount32},
    {{"playerTalk", "count"}, kCount32},
    {{"playerStory", "isSelect_a"}, kFlag},
    {{"playerStory", "isSelect_b"}, kFlag},
    {{"playerStory", "isSelect_c"}, kFlag},
    {{"playerStory", "isWatched"}, kFlag},
};

// For example carePoint in player takes 2147483648, being a 64-bit count, while talkCount in
// player stops at 2147483647. The same column name can differ by table: talkCount in playerChara
// is a 64-bit count.
Range rangeOf(const std::string& table, const std::string& column) {
    const auto range = kRanges.find({table, column});
    return range == kRanges.end() ? kInt32 : range->second;
}

// Compares the start of the declared type without regard to case, so "integer" and "INTEGER(8)"
// both count. Columns of other types skip the number and range checks.
bool isIntegerType(const std::string& type) {
    std::string upper = type;
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can have.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return upper.rfind("INTEGER", 0) == 0;
}

}  // namespace

// Asks the DAOs for their table names, so this list decides which tables set() may write. A new
// player table needs its DAO added here.
bool PlayerRowEditor::isPlayerTable(const std::string& table) {
    for (const sqliteDAO* dao : std::initializer_list<const sqliteDAO*>{
             PlayerDAO::getInstance(), PlayerSettingDAO::getInstance(), PlayerCharaDAO::getInstance(),
             PlayerItemDAO::getInstance(), PlayerTalkDAO::getInstance(), PlayerStoryDAO::getInstance()}) {
        if (dao->getTableName() == table)
            return true;
    }
    return false;
}

// Walks the table kinds from 0 up to kTableCount, so it relies on their values being consecutive.
bool PlayerRowEditor::isMasterTable(const std::string& table) {
    for (int kind = 0; kind < sqliteDAO::kTableCount; ++kind) {
        if (table == sqliteDAO::tableNameOf(static_cast<sqliteDAO::kTable>(kind)))
            return true;
    }
    return false;
}

// "name=a=b" gives "name" and "a=b", and "name=" gives an empty value. When the text is refused,
// out stays as it was.
bool PlayerRowEditor::parseAssignment(const std::string& text, std::pair<std::string, std::string>& out) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    out = {text.substr(0, equals), text.substr(equals + 1)};
    return true;
}

// The master test comes first so that such a table gets its own explanation and not just "no
// player table". Nothing is written until every check has passed.
std::string PlayerRowEditor::set(const std::string& table, long long id, const Assignments& assignments) {
    if (isMasterTable(table))
        return table + " is a master table, which the next import replaces; set writes player tables only";
    if (!isPlayerTable(table))
        return "no player table named " + table;
    const std::vector<Column> columns = columnsOf(table);
    // Takes the first column marked as part of the primary key; the row is looked up by this
    // column alone.
    const auto key = std::find_if(columns.begin(), columns.end(), [](const Column& c) { return c.key; });
    // Also reached when the table does not exist in this save, since columnsOf then returns an
    // empty list.
    if (key == columns.end())
        return "the save has no table " + table + " with a key column";
    if (std::string refused = checkAssignments(table, columns, assignments); !refused.empty())
        return refused;
    return write(table, key->name, id, assignments);
}

// Asks the database itself, so the checks follow the columns this save really has. An empty list
// stands for a failed query as well as for a missing table.
std::vector<PlayerRowEditor::Column> PlayerRowEditor::columnsOf(const std::string& table) {
    std::vector<Column> columns;
    SqliteStatement statement;
    if (statement.prepare(connection, "PRAGMA table_info(" + ColumnClause::quoteIdentifier(table) + ");") !=
        SQLITE_OK)
        return columns;
    // Columns of the answer: cid, name, type, notnull, dflt_value, pk.
    while (statement.step() == SQLITE_ROW)
        columns.push_back({statement.columnText(1), statement.columnText(2), statement.columnInt64(5) != 0});
    return columns;
}

// Digits are tested first because integerOf would also take a minus sign. "2147483647" is the
// largest key accepted; "0" and "2147483648" are refused, and "007" is read as 7.
std::optional<long long> PlayerRowEditor::parseRowId(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::optional<long long> id = integerOf(text);
    if (!id || *id < 1 || *id > kInt32Max)
        return std::nullopt;
    return id;
}

// Returns the first objection, or an empty string. Column names are compared exactly, including
// case. With foxFlg declared as an integer, "foxFlg=2" on player ends in "foxFlg takes 0 to 1, not
// 2".
std::string PlayerRowEditor::checkAssignments(const std::string& table, const std::vector<Column>& columns,
                                              const Assignments& assignments) const {
    std::set<std::string> seen;
    for (const auto& [name, value] : assignments) {
        const auto column =
            std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.name == name; });
        if (column == columns.end())
            return "no column named " + name + " in this table";
        // Changing the key would move the row to another ID, and an insert would name that column
        // twice.
        if (column->key)
            return name + " is the row's key; give it as the ID";
        if (!seen.insert(name).second)
            return name + " is given twice";
        if (!isIntegerType(column->type))
            continue;
        const std::optional<long long> number = integerOf(value);
        if (!number)
            return name + " takes an integer, not \"" + value + "\"";
        const Range range = rangeOf(table, name);
        if (*number < range.min || *number > range.max)
            return name + " takes " + std::to_string(range.min) + " to " + std::to_string(range.max) +
                   ", not " + value;
    }
    return "";
}

// Expects names that set() has checked. Identifiers are quoted into the SQL, while the ID and the
// values are bound.
std::string PlayerRowEditor::write(const std::string& table, const std::string& keyColumn, long long id,
                                   const Assignments& assignments) {
    const std::string quotedTable = ColumnClause::quoteIdentifier(table);
    const std::string quotedKey = ColumnClause::quoteIdentifier(keyColumn);
    // IMMEDIATE takes the write lock at once, so no other connection can add or remove the row
    // between the look-up and the write.
    if (connection.execute("BEGIN IMMEDIATE;") != SQLITE_OK)
        return std::string("cannot write the save: ") + connection.errorMessage();

    SqliteStatement exists;
    exists.prepare(connection, "SELECT count(*) FROM " + quotedTable + " WHERE " + quotedKey + " = ?;");
    exists.bindInt64(1, id);
    const bool rowExists = exists.step() == SQLITE_ROW && exists.columnInt64(0) > 0;
    exists.finalize();

    std::string sql;
    // Two assignments give "SET a = ?, b = ? WHERE key = ?" for an existing row and "(key, a, b)
    // VALUES (?, ?, ?)" for a new one, with the names quoted. The update leaves the other columns
    // alone.
    if (rowExists) {
        sql = "UPDATE " + quotedTable + " SET ";
        for (size_t i = 0; i < assignments.size(); ++i)
            sql += (i ? ", " : "") + ColumnClause::quoteIdentifier(assignments[i].first) + " = ?";
        sql += " WHERE " + quotedKey + " = ?;";
    } else {
        std::vector<std::string> names{keyColumn};
        for (const auto& assignment : assignments)
            names.push_back(assignment.first);
        sql = "INSERT INTO " + quotedTable + " (" + ColumnClause::quotedList(names) + ") VALUES (?";
        for (size_t i = 0; i < assignments.size(); ++i)
            sql += ", ?";
        sql += ");";
    }
    SqliteStatement statement;
    int result = statement.prepare(connection, sql);
    // Parameters are numbered from 1 in the order of the question marks. With two assignments an
    // insert binds the ID at 1 and the values at 2 and 3; an update binds the values at 1 and 2
    // and the ID at 3, for its WHERE.
    int position = 1;
    if (!rowExists)
        statement.bindInt64(position++, id);
    for (const auto& assignment : assignments)
        statement.bindText(position++, assignment.second);
    if (rowExists)
        statement.bindInt64(position, id);
    if (result == SQLITE_OK)
        result = statement.step() == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    statement.finalize();
    // A failed COMMIT falls through to the rollback below, just like a failed statement.
    if (result == SQLITE_OK && connection.execute("COMMIT;") == SQLITE_OK)
        return "";
    // The message is copied before the ROLLBACK, which would replace it with its own result.
    const std::string error = std::string("cannot write the save: ") + connection.errorMessage();
    connection.execute("ROLLBACK;");
    return error;
}
