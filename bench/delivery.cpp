// What a master package import costs beyond storing its rows: a synthetic talk package of 100,000
// lines taken through every stage of the import (unzip, unmask, parse, replace the tables) against
// two floors, the same rows inserted with one prepared statement per table in one transaction into
// the same encrypted database, and into an unencrypted database with the library's default
// settings. Inserting into emptied tables leaves out what an import must also do, take out the rows
// already there: a third figure deletes them in the inserts' transaction, as the plain way to
// replace them would. Then what reading one talk's lines costs, as a talk scene reads them, against
// the same query on each floor. The whole import should stay within 1.5 times the encrypted floor.
#include <benchmark/benchmark.h>
#include <engine/FileUtils.h>
#include <engine/HttpResponse.h>
#include <engine/Log.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DataModel/DAO/ColumnClause.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/TalkDetailDAO.h"
#include "DataModel/DAO/sqliteDAO.h"
#include "DataModel/DataCenter.h"
#include "DataModel/ParseCenter.h"
#include "PackageEncoder.h"
#include "Packer.h"
#include "Scene/LogoScene.h"
#include "Utils/BuildSettings.h"
#include "Utils/PackageDecoder.h"
#include "Utils/PackageMask.h"

namespace {

// Passed to Packer::readPackages as the size of the synthetic package. The floors insert the rows
// parsed from that same package, so changing this scales both sides of each ratio together.
constexpr int kLines = 100000;

struct Fixture {
    std::string dir;
    std::string plainPath;                  // the unencrypted floor's database
    std::string routeId;                    // the talk whose lines the reads take
    std::vector<char> body;                 // the delivered package
    std::vector<std::uint8_t> maskedEntry;  // after unzip
    ParseCenter::Text text;                 // after unmask
    ParseCenter::SpecMap specs;             // after parse
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

bool prepare() {
    char pattern[] = "/tmp/sparvo-bench-XXXXXX";
    Fixture& f = fixture();
    f.dir = std::string(mkdtemp(pattern)) + "/";
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    engine::FileUtils::getInstance()->setWritablePath(f.dir);
    const auto packages = Packer::readPackages(SPARVO_CONTENT_DIR, kLines);
    if (!packages)
        return false;
    const std::uint8_t mask = BuildSettings::get().packageMask;
    const auto archive =
        PackageEncoder::seal("talk.json", PackageEncoder::json((*packages)[kMasterTypeTalk]), mask);
    if (!archive)
        return false;
    f.body.assign(archive->begin(), archive->end());
    std::string error;
    f.maskedEntry =
        PackageDecoder::firstEntry(f.body.data(), f.body.size(), error).value_or(std::vector<std::uint8_t>());
    std::vector<std::uint8_t> text = f.maskedEntry;
    PackageMask::apply(text, mask);
    f.text = std::make_shared<const std::vector<std::uint8_t>>(std::move(text));
    ParseCenter center(kMasterTypeTalk);
    if (!center.dataParse(f.text))
        return false;
    f.specs = center.takeSpecMap();
    const TextTable& talks = f.specs.at(ParseCenter::detailName("talk"));
    const TextTable::Row talkColumns = f.specs.at(ParseCenter::structureName("talk"))[0];
    const auto routeColumn =
        std::find(talkColumns.begin(), talkColumns.end(), "routeId") - talkColumns.begin();
    if (talks.empty() || routeColumn == static_cast<long>(talkColumns.size()))
        return false;
    f.routeId = talks[talks.size() / 2][static_cast<std::size_t>(routeColumn)];
    f.plainPath = f.dir + "plain.db";
    sqlite3* plain = nullptr;
    sqlite3_open_v2(f.plainPath.c_str(), &plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    for (const auto& [table, dao] : center.getRegistry()) {
        const TextTable& structure = f.specs.at(ParseCenter::structureName(table));
        std::string sql = "CREATE TABLE " + table + " (";
        for (size_t i = 0; i < structure[0].size(); ++i) {
            sql += (i ? ", " : "") + ColumnClause::quoteIdentifier(std::string(structure[0][i])) + " ";
            sql += structure[1][i];
        }
        sqlite3_exec(plain, (sql + ");").c_str(), nullptr, nullptr, nullptr);
    }
    // Indexed as the import indexes the lines.
    sqlite3_exec(plain, "CREATE INDEX talk_detail_routeId ON talk_detail (\"routeId\");", nullptr, nullptr,
                 nullptr);
    sqlite3_close_v2(plain);
    // The tables exist before every measured import, as on a later launch.
    return DataCenter<sqliteDAO*>::dataRegister(center.getRegistry(), f.specs);
}

// The unzipped entry is built and freed inside the timed loop, so its allocation counts as part of
// the stage.
void Unzip(benchmark::State& state) {
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PackageDecoder::firstEntry(fixture().body.data(), fixture().body.size(), error));
}

void Unmask(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // PackageMask::apply changes the bytes it is given, so each iteration needs a masked copy
        // of its own, made while the clock is stopped.
        std::vector<std::uint8_t> bytes = fixture().maskedEntry;
        state.ResumeTiming();
        PackageMask::apply(bytes, BuildSettings::get().packageMask);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void Parse(benchmark::State& state) {
    for (auto _ : state) {
        ParseCenter center(kMasterTypeTalk);
        if (!center.dataParse(fixture().text))
            state.SkipWithError("parse failed");
    }
}

void ReplaceTables(benchmark::State& state) {
    // This center parses nothing; it only supplies the registry of tables that belong to the
    // master type.
    const ParseCenter center(kMasterTypeTalk);
    for (auto _ : state) {
        state.PauseTiming();
        // The import takes the map by move, so each iteration spends a copy. Copying 100,000 lines
        // is kept out of the time.
        ParseCenter::SpecMap specs = fixture().specs;
        state.ResumeTiming();
        if (!DataCenter<sqliteDAO*>::dataRegister(center.getRegistry(), std::move(specs)))
            state.SkipWithError("import failed");
    }
}

void WholeImport(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A successful transfer with status 200 that carries the package, copied while the clock
        // is stopped. LogoScene::onParse then takes it through all the stages in one call, which
        // is why this figure, and not the sum of the single stages, is set against the goal.
        engine::HttpTransferResult result{true, 200, fixture().body, {}};
        engine::HttpResponse response(nullptr, std::move(result));
        state.ResumeTiming();
        if (!LogoScene::onParse(&response, kMasterTypeTalk))
            state.SkipWithError("import failed");
    }
}

// One prepared statement per table, bound by the column types as the import binds them.
void insertRows(sqlite3* db, const std::string& table, const TextTable& structure, const TextTable& rows) {
    const TextRows columns = structure.toRows();
    const std::vector<std::string>& names = columns[0];
    const std::vector<std::string>& types = columns[1];
    std::string sql = "INSERT INTO " + table + " (" + ColumnClause::quotedList(names) + ") VALUES (";
    for (size_t i = 0; i < names.size(); ++i)
        sql += i ? ", ?" : "?";
    sql += ");";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TextTable::Row row = rows[i];
        for (size_t k = 0; k < names.size(); ++k) {
            const int position = static_cast<int>(k + 1);
            const std::string_view text = row[k];
            if (types[k] == "TEXT NOT NULL") {
                sqlite3_bind_text(insert, position, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            } else if (types[k] == "REAL NOT NULL") {
                double number = 0;
                std::from_chars(text.data(), text.data() + text.size(), number);
                sqlite3_bind_double(insert, position, number);
            } else {
                long long number = 0;
                std::from_chars(text.data(), text.data() + text.size(), number);
                sqlite3_bind_int64(insert, position, number);
            }
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

const ParseCenter::Registry& talkTables() {
    // Static, so that the registry behind the returned reference stays alive for the whole run.
    static const ParseCenter center(kMasterTypeTalk);
    return center.getRegistry();
}

// Every table of the package emptied, then filled in one transaction.
void emptyTables(sqlite3* db) {
    // DELETE leaves the table and its indexes in place, so the fill that follows also pays for
    // keeping the indexes up to date.
    for (const auto& [table, dao] : talkTables())
        sqlite3_exec(db, ("DELETE FROM " + table + ";").c_str(), nullptr, nullptr, nullptr);
}

// With `replacing`, the rows in the tables are deleted first in the same transaction.
void fillTables(sqlite3* db, bool replacing = false) {
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    if (replacing)
        emptyTables(db);
    for (const auto& [table, dao] : talkTables()) {
        insertRows(db, table, fixture().specs.at(ParseCenter::structureName(table)),
                   fixture().specs.at(ParseCenter::detailName(table)));
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
}

// Each run starts from the tables as `fillTables` finds them: emptied, or with one set of rows to
// take out when it is `replacing`.
void timeFilling(benchmark::State& state, bool replacing) {
    const std::string path = fixture().dir + sqliteDAO::databaseFileName();
    for (auto _ : state) {
        state.PauseTiming();
        {
            SqliteConnection connection;
            connection.open(path);
            emptyTables(connection.handle());
            if (replacing)
                fillTables(connection.handle());
        }
        state.ResumeTiming();
        SqliteConnection connection;
        connection.open(path);
        fillTables(connection.handle(), replacing);
    }
}

void Floor(benchmark::State& state) {
    timeFilling(state, false);
}

// The same floor, paying as the import does for taking out the rows already there.
void FloorReplacing(benchmark::State& state) {
    timeFilling(state, true);
}

// SQLITE_OPEN_CREATE is left out, so a missing file is an error and not a new empty database. The
// caller closes the handle.
sqlite3* openPlain() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(fixture().plainPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

// Like Floor, this times opening, filling and closing, with the emptying done before on a separate
// connection. ReadFloorUnencrypted reads the rows left behind by the last iteration, so this
// benchmark has to run before it.
void FloorUnencrypted(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = openPlain();
        emptyTables(db);
        sqlite3_close_v2(db);
        state.ResumeTiming();
        db = openPlain();
        fillTables(db);
        sqlite3_close_v2(db);
    }
}

// The talk scene's read: every line of one route, through the table object.
void ReadLines(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<TalkDetailDTO> lines;
        TalkDetailDAO::getInstance()->getTalkDetailDataList(fixture().routeId,
                                                            TalkDetailDTO::kTalkSceneChance, lines);
        // The route was taken from the imported talks, so an empty result means that the read went
        // wrong, and its time would say nothing.
        if (lines.empty())
            state.SkipWithError("no lines read");
    }
}

// The table object's query, on a connection of its own, each row read as text.
void readLinesOn(sqlite3* db) {
    const std::string& route = fixture().routeId;
    // The slash is the character right after the dot in ASCII, so the range from route-dot up to
    // route-slash covers exactly the ids that start with route-dot. For route 12 it takes 12.1 and
    // 12.30 but not 120 or 13; 12 itself comes in through the equality. Written as a range, the
    // condition can use the index on routeId, which a function call on the column could not.
    const std::string from = route + ".";
    const std::string to = route + "/";
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT * FROM talk_detail WHERE \"routeId\" = ? OR (\"routeId\" >= ? AND \"routeId\" < ?);", -1,
        &select, nullptr);
    sqlite3_bind_text(select, 1, route.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(select, 2, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(select, 3, to.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(select) == SQLITE_ROW) {
        // Reading numeric columns as text makes SQLite convert them, so that conversion is part of
        // the floor.
        for (int column = 0; column < sqlite3_column_count(select); ++column)
            benchmark::DoNotOptimize(sqlite3_column_text(select, column));
    }
    sqlite3_finalize(select);
}

void ReadFloor(benchmark::State& state) {
    const std::string path = fixture().dir + sqliteDAO::databaseFileName();
    for (auto _ : state) {
        SqliteConnection connection;
        connection.open(path);
        readLinesOn(connection.handle());
    }
}

void ReadFloorUnencrypted(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3* db = openPlain();
        // Opening a SQLite file reads nothing yet. This query forces the header and the schema to
        // be read before the select is prepared.
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        readLinesOn(db);
        sqlite3_close_v2(db);
    }
}

BENCHMARK(Unzip)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Unmask)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Parse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReplaceTables)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WholeImport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FloorReplacing)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FloorUnencrypted)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReadLines)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadFloorUnencrypted)->Unit(benchmark::kMillisecond);

// Keeps each run's times so the stages can be set against the floors after the run. The ratios
// take CPU time, because on a shared machine the disk's sync waits swamp the difference; the
// absolute times are what the player waits for.
class StageReporter : public benchmark::ConsoleReporter {
public:
    // function_name leaves out suffixes such as the iteration count, so Floor is stored under that
    // plain name. The adjusted times are per iteration. A later run with the same name replaces
    // the earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            times[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary() const {
        printTable("Import", {"Unzip", "Unmask", "Parse", "ReplaceTables", "WholeImport", "FloorReplacing"},
                   "Floor", "FloorUnencrypted");
        printTable("Reading one talk's lines", {"ReadLines"}, "ReadFloor", "ReadFloorUnencrypted");
        const auto whole = times.find("WholeImport");
        const auto floor = times.find("Floor");
        if (whole != times.end() && floor != times.end() && floor->second.cpu > 0) {
            const double ratio = whole->second.cpu / floor->second.cpu;
            std::printf("import / encrypted floor  %5.2fx  (goal 1.5x)%s\n", ratio,
                        ratio <= 1.5 ? "" : "  OVER THE GOAL");
            if (const auto plain = times.find("FloorUnencrypted");
                plain != times.end() && plain->second.cpu > 0)
                std::printf("import / unencrypted floor  %5.2fx\n", whole->second.cpu / plain->second.cpu);
            if (const auto replacing = times.find("FloorReplacing");
                replacing != times.end() && replacing->second.cpu > 0)
                std::printf("import / encrypted floor taking out the old rows too  %5.2fx\n",
                            whole->second.cpu / replacing->second.cpu);
        }
    }

private:
    struct Times {
        double real, cpu;
    };

    void printTable(const char* title, std::initializer_list<const char*> stages, const char* floorName,
                    const char* plainFloorName) const {
        const auto floor = times.find(floorName);
        const auto plain = times.find(plainFloorName);
        // Each row divides by both floors, so without both of them the whole table is left out. A
        // missing stage only loses its own row.
        if (floor == times.end() || plain == times.end() || floor->second.cpu <= 0 || plain->second.cpu <= 0)
            return;
        std::printf(
            "\n%s, same run: real and CPU time, CPU time against the encrypted and the "
            "unencrypted floor\n",
            title);
        // A stage of 300 ms CPU against floors of 400 and 200 ms prints 0.75x and 1.50x. The
        // floors go through the same function, so each shows 1.00x in its own column.
        auto row = [&](const std::string& name, const Times& t) {
            std::printf("%-21s %9.2f ms %9.2f ms  %6.2fx  %6.2fx\n", name.c_str(), t.real, t.cpu,
                        t.cpu / floor->second.cpu, t.cpu / plain->second.cpu);
        };
        for (const char* stage : stages) {
            const auto time = times.find(stage);
            if (time != times.end())
                row(stage, time->second);
        }
        row(floorName, floor->second);
        row(plainFloorName, plain->second);
    }

    std::map<std::string, Times> times;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv before the package is built.
    benchmark::Initialize(&argc, argv);
    if (!prepare()) {
        std::fprintf(stderr, "bench_delivery: cannot build the synthetic talk package\n");
        return 1;
    }
    StageReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    std::error_code error;
    // The overload with an error code does not throw for file system errors, so a failed cleanup
    // does not change the exit status.
    std::filesystem::remove_all(fixture().dir, error);
    return 0;
}
