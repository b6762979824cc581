#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DataModel/DAO/Record.h"

class SqliteConnection;

// The generic table object: a database path, one table name and that table's column names and
// type clauses, turned into SQL. Every operation opens its own connection and closes it before
// returning; every value reaches SQLite as a bound parameter.
class sqliteDAO {
public:
    enum kTable {
        kTableBase = 0,
        kTableSubMaster = 1,
        kTableSetting = 2,
        kTableStage = 3,
        kTableChara = 4,
        kTableBannerRandomImage = 5,
        kTableImobileId = 6,
        kTableItem = 7,
        kTableItemGrade = 8,
        kTableEventInfo = 9,
        kTableRankGrade = 10,
        kTableTalk = 11,
        kTableTalkDetail = 12,
        kTableTalkTv = 13,
        kTableTalkTvDetail = 14,
        kTableStory = 15,
        kTableStoryTalkDetail = 16,
        kTableApplication = 17,
        kTableWordMessage = 18,
        kTableWordCharaWordTap = 19,
        kTableWordCharaWordCare = 20,
        kTableWordItem = 21,
        kTableCount = 22,
    };

    using Assignments = std::vector<std::pair<std::string, std::string>>;

    // One table of a package: its new column structure (names, types) and its rows.
    struct TableReplacement {
        sqliteDAO* table = nullptr;
        std::string tableName;
        TextRows structure;
        TextRows rows;
    };

    // The shared instance of a kind, created on first request; null for a value outside kTable.
    static sqliteDAO* getInstance(kTable kind);
    static const char* tableNameOf(kTable kind);
    static const char* databaseFileName() { return "sparvo.db"; }

    // Replaces the tables of one package on one connection inside one transaction: each is
    // dropped, created from its structure and filled. Any failure rolls everything back and leaves
    // every table object with the columns it had. 0 on success, else the failing result code.
    static int replaceTables(const std::vector<TableReplacement>& tables);
    // True when the database at the path holds the tables of every one of the kinds.
    static bool hasTables(const std::string& path, const std::vector<kTable>& kinds);

    virtual ~sqliteDAO() = default;
    sqliteDAO(const sqliteDAO&) = delete;
    sqliteDAO& operator=(const sqliteDAO&) = delete;

    const std::string& getDBPath() const { return dbPath; }
    void setDBPath(const std::string& path) { dbPath = path; }
    const std::string& getTableName() const { return tableName; }
    void setTableName(const std::string& name) { tableName = name; }
    const std::vector<std::string>& getColumnNames() const { return columnNames; }

    // Table name plus rows 0 (names) and 1 (types) of a package's column structure.
    void initParam(const std::string& name, const TextRows& structure);

    bool existTable(SqliteConnection& connection);
    int createTable();
    bool isLackingForColumns(SqliteConnection& connection);
    int alterTable(size_t index);
    int dropTable();
    // 0 on success, 1 on failure; the rows go in one transaction or not at all.
    int insertParseData(const TextRows& rows);
    int insertDataBySentence(const std::vector<std::string>& columns, const std::vector<std::string>& values);
    // Sets the assigned columns in the rows whose columns equal the condition's values (every row
    // when the condition is empty).
    int updateBySentence(const Assignments& assignments, const Record& condition);

    Record getDataById(long long id);
    std::string getOneDataById(long long id, const std::string& column);
    RecordList getAllData();
    // `condition` is written by the calling table object with a "?" for each of `values`.
    RecordList getDataBySentence(const std::string& condition, const std::vector<std::string>& values,
                                 int limit);
    RecordList getDataByCondition(const Record& condition);
    int countAlldata();

protected:
    sqliteDAO();
    // A typed table object: fixed table name and key column.
    sqliteDAO(const std::string& table, const std::string& keyColumnName);

    std::string dbPath;
    std::string tableName;
    std::vector<std::string> columnNames;
    std::vector<std::string> columnTypes;

private:
    bool hasUsableColumns() const;
    int createTableOn(SqliteConnection& connection);
    // The index a table of script lines is read through; nothing for the other tables.
    int createIndexOn(SqliteConnection& connection);
    int dropTableOn(SqliteConnection& connection);
    bool insertRowsOn(SqliteConnection& connection, const TextRows& rows);
    int alterTableOn(SqliteConnection& connection, size_t index);
    const std::string& keyColumn() const;
    // One bound write on its own connection, logged with its result.
    int write(const std::string& sql, const std::vector<std::string>& values);
};
