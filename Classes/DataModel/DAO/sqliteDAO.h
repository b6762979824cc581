#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DataModel/DAO/Record.h"
#include "DataModel/DAO/TextTable.h"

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
        TextTable rows;
    };

    // The shared instance of a kind, created on first request; null for a value outside kTable.
    static sqliteDAO* getInstance(kTable kind);
    static const char* tableNameOf(kTable kind);
    static const char* databaseFileName() { return "sparvo.db"; }

    // Replaces the tables of one package as a whole: each is created anew from its structure under
    // a staged name and filled, then all take the places of the old ones in one transaction. Any
    // failure leaves the old tables and every table object's columns as they were. 0 on success,
    // else the failing result code.
    static int replaceTables(std::vector<TableReplacement> tables);

    // The same replacement in steps, for a package too big for one frame: a step opens its own
    // connection and commits before it returns, so nothing stays locked between steps. The first
    // creates the staged tables, each next one fills them with at most `rows` rows, one indexes them
    // and the last swaps them in. Nothing the game reads changes before the last step; a replacement left
    // unfinished (the process stopped half way) leaves staged tables that the next launch drops
    // (dropStagedTables), as the next replacement of the package would.
    class StagedReplacement {
    public:
        explicit StagedReplacement(std::vector<TableReplacement> tables);
        ~StagedReplacement();
        StagedReplacement(const StagedReplacement&) = delete;
        StagedReplacement& operator=(const StagedReplacement&) = delete;

        // 0, with `done` set once the tables are in place; a result code on a failure, after which
        // the staged tables are gone and every later step does nothing.
        int step(size_t rows, bool& done);

    private:
        // In KiB, as the library counts a negative size.
        static constexpr long long kImportCacheSize = -65536;

        void keepPagesCached(SqliteConnection& connection);
        int createStagedTables(SqliteConnection& connection);
        int insertRows(SqliteConnection& connection, size_t rows);
        // A step of its own, so that the swap's step is no longer for it.
        int createIndexes(SqliteConnection& connection);
        int swap(SqliteConnection& connection);
        int fail(SqliteConnection& connection, int result);

        std::vector<TableReplacement> tables;
        std::vector<std::unique_ptr<sqliteDAO>> staged;
        size_t table = 0;  // the table and the row the next rows come from
        size_t row = 0;
        bool indexed = false;
        int failure = 0;
        std::optional<long long> defaultCacheSize;
    };
    // Drops the tables a stepped replacement left staged when the process stopped half way, which
    // would otherwise stay (doubling the save) until that package is imported again. 0 on success.
    static int dropStagedTables(const std::string& path);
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
    // A staged table is indexed once it holds its rows: building an index whole is cheaper than
    // keeping it up to date row by row.
    int createTableOn(SqliteConnection& connection, bool indexed);
    // The index a table of script lines is read through; nothing for the other tables.
    int createIndexOn(SqliteConnection& connection);
    int dropTableOn(SqliteConnection& connection);
    // Rows `first` to `last` (one past) of the table.
    bool insertRowsOn(SqliteConnection& connection, const TextTable& rows, std::size_t first,
                      std::size_t last);
    int alterTableOn(SqliteConnection& connection, size_t index);
    const std::string& keyColumn() const;
    // One bound write on its own connection, logged with its result. An update passes its
    // assignments and condition: setting again what it set last, with nothing written since, is
    // skipped.
    int write(const std::string& sql, const std::vector<std::string>& values, const Assignments* assignments,
              const Record& condition);
};
