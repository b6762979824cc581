// What a master package import costs beyond storing its rows: a synthetic talk package of 100,000
// lines taken through every stage of the import (unzip, unmask, parse, replace the tables) against
// the floor, the same rows inserted with one prepared statement per table in one transaction into
// the same encrypted database. The whole import should stay within twice the floor.
#include <benchmark/benchmark.h>
#include <engine/FileUtils.h>
#include <engine/HttpResponse.h>
#include <engine/Log.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DataModel/DAO/ColumnClause.h"
#include "DataModel/DAO/SqliteConnection.h"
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

constexpr int kLines = 100000;

struct Fixture {
    std::string dir;
    std::vector<char> body;                 // the delivered package
    std::vector<std::uint8_t> maskedEntry;  // after unzip
    std::vector<std::uint8_t> text;         // after unmask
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
    f.text = f.maskedEntry;
    PackageMask::apply(f.text, mask);
    ParseCenter center(kMasterTypeTalk);
    if (!center.dataParse(reinterpret_cast<const char*>(f.text.data()), f.text.size()))
        return false;
    f.specs = center.takeSpecMap();
    // The tables exist before every measured import, as on a later launch.
    return DataCenter<sqliteDAO*>::dataRegister(center.getRegistry(), f.specs);
}

void Unzip(benchmark::State& state) {
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PackageDecoder::firstEntry(fixture().body.data(), fixture().body.size(), error));
}

void Unmask(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint8_t> bytes = fixture().maskedEntry;
        state.ResumeTiming();
        PackageMask::apply(bytes, BuildSettings::get().packageMask);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void Parse(benchmark::State& state) {
    for (auto _ : state) {
        ParseCenter center(kMasterTypeTalk);
        if (!center.dataParse(reinterpret_cast<const char*>(fixture().text.data()), fixture().text.size()))
            state.SkipWithError("parse failed");
    }
}

void ReplaceTables(benchmark::State& state) {
    const ParseCenter center(kMasterTypeTalk);
    for (auto _ : state) {
        state.PauseTiming();
        ParseCenter::SpecMap specs = fixture().specs;
        state.ResumeTiming();
        if (!DataCenter<sqliteDAO*>::dataRegister(center.getRegistry(), std::move(specs)))
            state.SkipWithError("import failed");
    }
}

void WholeImport(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::HttpTransferResult result{true, 200, fixture().body, {}};
        engine::HttpResponse response(nullptr, std::move(result));
        state.ResumeTiming();
        if (!LogoScene::onParse(&response, kMasterTypeTalk))
            state.SkipWithError("import failed");
    }
}

// One prepared statement per table, bound by the column types as the import binds them.
void insertRows(sqlite3* db, const std::string& table, const TextRows& structure, const TextRows& rows) {
    const std::vector<std::string>& names = structure[0];
    const std::vector<std::string>& types = structure[1];
    std::string sql = "INSERT INTO " + table + " (" + ColumnClause::quotedList(names) + ") VALUES (";
    for (size_t i = 0; i < names.size(); ++i)
        sql += i ? ", ?" : "?";
    sql += ");";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
    for (const auto& row : rows) {
        for (size_t k = 0; k < names.size(); ++k) {
            const int position = static_cast<int>(k + 1);
            if (types[k] == "TEXT NOT NULL")
                sqlite3_bind_text(insert, position, row[k].data(), static_cast<int>(row[k].size()),
                                  SQLITE_STATIC);
            else if (types[k] == "REAL NOT NULL")
                sqlite3_bind_double(insert, position, std::strtod(row[k].c_str(), nullptr));
            else
                sqlite3_bind_int64(insert, position, std::strtoll(row[k].c_str(), nullptr, 10));
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

void Floor(benchmark::State& state) {
    const ParseCenter center(kMasterTypeTalk);
    const std::string path = fixture().dir + sqliteDAO::databaseFileName();
    for (auto _ : state) {
        state.PauseTiming();
        {
            SqliteConnection connection;
            connection.open(path);
            for (const auto& [table, dao] : center.getRegistry())
                connection.execute("DELETE FROM " + table + ";");
        }
        state.ResumeTiming();
        SqliteConnection connection;
        connection.open(path);
        connection.execute("BEGIN;");
        for (const auto& [table, dao] : center.getRegistry()) {
            insertRows(connection.handle(), table, fixture().specs.at(ParseCenter::structureName(table)),
                       fixture().specs.at(ParseCenter::detailName(table)));
        }
        connection.execute("COMMIT;");
    }
}

BENCHMARK(Unzip)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Unmask)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Parse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReplaceTables)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WholeImport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps each run's CPU time so the stages can be set against the floor after the run. CPU time,
// because on a shared machine the disk's sync waits swamp the difference.
class StageReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary() const {
        const auto floor = times.find("Floor");
        if (floor == times.end() || floor->second <= 0)
            return;
        std::printf("\nCPU time of each stage against the floor (%.1f ms), same run:\n", floor->second);
        for (const char* stage : {"Unzip", "Unmask", "Parse", "ReplaceTables", "WholeImport"}) {
            const auto time = times.find(stage);
            if (time != times.end())
                std::printf("%-14s %8.1f ms  %5.2fx\n", stage, time->second, time->second / floor->second);
        }
        const auto whole = times.find("WholeImport");
        if (whole != times.end()) {
            const double ratio = whole->second / floor->second;
            std::printf("import / floor  %5.2fx  (goal 2.0x)%s\n", ratio,
                        ratio <= 2.0 ? "" : "  OVER THE GOAL");
        }
    }

private:
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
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
    std::filesystem::remove_all(fixture().dir, error);
    return 0;
}
