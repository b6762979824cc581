// What the encryption costs: one table operation with its own connection (read the player row,
// update the player row) and a bulk import of 100,000 rows in one transaction, each on the
// encrypted database through the table objects against the same statements on an unencrypted
// copy opened by the same library without a key. The unencrypted side skips the table objects'
// own work (statement text, logging), so the ratios printed at the end lean against encryption.
#include <benchmark/benchmark.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DataModel/DAO/ColumnClause.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/SqliteStatement.h"

namespace {

constexpr int kImportRows = 100000;

// Filled once by prepareDatabases() and only read after that. dir ends with a slash, because the
// file names are appended to it directly.
struct Paths {
    std::string dir;
    std::string encrypted;
    std::string plain;
};

Paths& paths() {
    static Paths shared;
    return shared;
}

// The order matters. The writable path has to be set before the table object creates the encrypted
// database, and the player table has to exist before the export copies it. The item table of the
// bulk import is not created here; those benchmarks make it themselves.
void prepareDatabases() {
    char pattern[] = "/tmp/sparvo-bench-XXXXXX";
    paths().dir = std::string(mkdtemp(pattern)) + "/";
    paths().encrypted = paths().dir + sqliteDAO::databaseFileName();
    paths().plain = paths().dir + "plain.db";
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    engine::FileUtils::getInstance()->setWritablePath(paths().dir);
    PlayerDAO::getInstance()->createTable();
    // The same schema and row, unencrypted.
    SqliteConnection connection;
    connection.open(paths().encrypted);
    SqliteStatement attach;
    // ATTACH creates the file if it does not exist yet. The path is bound as a parameter, so it
    // needs no quoting inside the statement.
    attach.prepare(connection, "ATTACH DATABASE ? AS plain KEY '';");
    attach.bindText(1, paths().plain);
    attach.step();
    // sqlcipher_export copies the schema and the rows of the main database into the attached one,
    // so both sides start with the same player table.
    connection.execute("SELECT sqlcipher_export('plain');");
    connection.execute("DETACH DATABASE plain;");
}

// One unencrypted operation, step by step as the table objects take them.
template <class BindAndRun>
void plainOperation(const char* sql, BindAndRun&& bindAndRun) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(paths().plain.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Opening alone reads nothing from the file. This query makes SQLite read the header and the
    // schema, so that cost falls here and not in the prepare.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    bindAndRun(statement);
    // The statement is finalized before its connection is closed, since an open statement would
    // keep the connection alive after sqlite3_close_v2.
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
}

Record readRow(sqlite3_stmt* statement) {
    Record record;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // SQL NULL comes back as a null pointer, which a std::string must not be built from, so it
        // is stored as an empty text.
        record[sqlite3_column_name(statement, column)] = text ? text : "";
    }
    return record;
}

void ReadPlayerRowEncrypted(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerDAO::getInstance()->getDataById(1));
}

void ReadPlayerRowPlain(benchmark::State& state) {
    for (auto _ : state) {
        plainOperation("SELECT * FROM player WHERE \"id\" = ?;", [](sqlite3_stmt* statement) {
            sqlite3_bind_int64(statement, 1, 1);
            if (sqlite3_step(statement) == SQLITE_ROW)
                benchmark::DoNotOptimize(readRow(statement));
        });
    }
}

// The id stays 1, so each update hits the same row, while three fields change with n and give
// every write new content. For n = 3 they are 3, 30 and 1798761603. The LL suffix makes the
// product 64 bits wide, so it does not overflow where an int would.
PlayerEntity savedPlayer(int n) {
    PlayerEntity entity;
    entity.id = 1;
    entity.carePoint = n;
    entity.totalCarePoint = 10LL * n;
    entity.lastPlayedAt = 1798761600 + n;
    return entity;
}

// The columns the plain update sets. The id is absent because it selects the row in the WHERE
// clause.
const std::vector<std::string> kUpdatedColumns = {
    "charaId",       "nextCharaId",    "stageId",           "part",          "nextAddItemTime",
    "carePoint",     "totalCarePoint", "lastRank",          "talkCount",     "tvCount",
    "tvTotalCount",  "careCount",      "totalCareCount",    "firstPlayedAt", "lastPlayedAt",
    "talkRecoverAt", "tvRecoverAt",    "lastAdDisplayedAt", "isDailyShared", "dailyShareRecoverAt",
    "eventFeverVer", "isReview",       "notReview"};

void UpdatePlayerRowEncrypted(benchmark::State& state) {
    int n = 0;
    for (auto _ : state)
        PlayerDAO::getInstance()->updateData(savedPlayer(++n));
}

void UpdatePlayerRowPlain(benchmark::State& state) {
    // The statement text is built once, before the timed loop, so the plain side pays only for
    // preparing and running it.
    std::string sql = "UPDATE player SET ";
    for (size_t i = 0; i < kUpdatedColumns.size(); ++i) {
        sql += (i ? ", " : "") + ColumnClause::quoteIdentifier(kUpdatedColumns[i]) + " = ?";
    }
    sql += " WHERE \"id\" = ?;";
    int n = 0;
    for (auto _ : state) {
        // The new number goes into all the columns as text, so the row's content differs from one
        // iteration to the next.
        const std::string value = std::to_string(++n);
        plainOperation(sql.c_str(), [&](sqlite3_stmt* statement) {
            for (int position = 1; position <= static_cast<int>(kUpdatedColumns.size()); ++position) {
                sqlite3_bind_text(statement, position, value.c_str(), -1, SQLITE_TRANSIENT);
            }
            // The id is the parameter after the last column: with 23 columns it is number 24.
            sqlite3_bind_text(statement, static_cast<int>(kUpdatedColumns.size()) + 1, "1", -1,
                              SQLITE_TRANSIENT);
            sqlite3_step(statement);
        });
    }
}

// Names first, then types in the same order, the layout initParam takes. BulkImportPlain spells
// out the same columns in its CREATE TABLE and INSERT, so a change here has to be made there too.
const TextRows& importStructure() {
    static const TextRows structure = {
        {"id", "count", "name", "rate"},
        {"INTEGER PRIMARY KEY NOT NULL", "INTEGER NOT NULL", "TEXT NOT NULL", "REAL NOT NULL"}};
    return structure;
}

// Built once, on the first call, and shared by reference afterwards, so both sides insert
// identical rows.
const TextRows& importRows() {
    static const TextRows rows = [] {
        TextRows made;
        made.reserve(kImportRows);
        for (int i = 1; i <= kImportRows; ++i) {
            // Row 3 is 3, 21.000000, item name 3 and 1.000000. The count carries decimals although
            // its column is an integer, so whoever binds it has to convert the text.
            made.push_back({std::to_string(i), std::to_string(i * 7) + ".000000",
                            "item name " + std::to_string(i), std::to_string(i / 3.0)});
        }
        return made;
    }();
    return rows;
}

void BulkImportEncrypted(benchmark::State& state) {
    sqliteDAO* table = sqliteDAO::getInstance(sqliteDAO::kTableItem);
    // Gives the table object its name and columns, which createTable() and insertParseData() have
    // no other argument for.
    table->initParam("item", importStructure());
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from a new, empty table. Rows left by the last one would collide
        // on the primary key, since the ids are the same each time.
        table->dropTable();
        table->createTable();
        state.ResumeTiming();
        if (table->insertParseData(importRows()) != 0)
            state.SkipWithError("import failed");
    }
}

void BulkImportPlain(benchmark::State& state) {
    const TextRows& rows = importRows();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = nullptr;
        // The table is recreated on a connection of its own, closed before the clock resumes. The
        // timed part then covers opening, inserting, committing and closing.
        sqlite3_open_v2(paths().plain.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(
            db,
            "DROP TABLE IF EXISTS item; CREATE TABLE item (\"id\" INTEGER PRIMARY KEY NOT NULL, \"count\" "
            "INTEGER NOT NULL, \"name\" TEXT NOT NULL, \"rate\" REAL NOT NULL);",
            nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        state.ResumeTiming();
        sqlite3_open_v2(paths().plain.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO item (\"id\", \"count\", \"name\", \"rate\") VALUES (?, ?, ?, ?);",
                           -1, &insert, nullptr);
        for (const auto& row : rows) {
            sqlite3_bind_int64(insert, 1, std::strtoll(row[0].c_str(), nullptr, 10));
            // strtoll stops at the decimal point, so 21.000000 is stored as 21.
            sqlite3_bind_int64(insert, 2, std::strtoll(row[1].c_str(), nullptr, 10));
            sqlite3_bind_text(insert, 3, row[2].data(), static_cast<int>(row[2].size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 4, std::strtod(row[3].c_str(), nullptr));
            sqlite3_step(insert);
            sqlite3_reset(insert);
            // Clearing sets the parameters back to NULL, so a row cannot carry over a value from
            // the one before. All four are bound again for the next row.
            sqlite3_clear_bindings(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
}

// The reporter pairs benchmarks by name: a common stem followed by Encrypted or Plain. A new pair
// has to follow this pattern and use one time unit for both, because the ratio divides the stored
// numbers as they are.
BENCHMARK(ReadPlayerRowEncrypted)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadPlayerRowPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdatePlayerRowEncrypted)->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdatePlayerRowPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BulkImportEncrypted)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BulkImportPlain)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps every run's CPU time so that the pairs can be compared after the run. CPU time, because
// the disk's sync waits of an update are the same with and without the key, and on a shared
// machine they swamp the difference.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // function_name has no iteration suffix, so the bulk imports are found under their plain
        // names too. The time kept is per iteration.
        for (const auto& run : runs)
            times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints nothing if a filter left out one half of the pair. Only the limit sets the mark, and
    // reaching it exactly counts as over: 30 against 12 gives 2.50x, which passes a limit of 3.0
    // without a mark although it misses a goal of 2.0.
    void printRatio(const char* label, const std::string& name, double goal, double limit) const {
        const auto encrypted = times.find(name + "Encrypted");
        const auto plain = times.find(name + "Plain");
        if (encrypted == times.end() || plain == times.end() || plain->second <= 0)
            return;
        const double ratio = encrypted->second / plain->second;
        std::printf("%-34s %5.2fx  (goal %.1fx, limit %.1fx)%s\n", label, ratio, goal, limit,
                    ratio < limit ? "" : "  OVER THE LIMIT");
    }

private:
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    prepareDatabases();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nencrypted / unencrypted, CPU time, same run:\n");
    reporter.printRatio("read the player row by id", "ReadPlayerRow", 2.0, 3.0);
    reporter.printRatio("update the player row", "UpdatePlayerRow", 2.0, 3.0);
    // Goal and limit are equal here, so a bulk import that misses the goal is marked at once.
    reporter.printRatio("bulk import of 100,000 rows", "BulkImport", 1.5, 1.5);
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(paths().dir, error);
    return 0;
}
