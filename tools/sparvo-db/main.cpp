// sparvo-db: prints the tables and the key/value store of a save folder, decrypting the database
// with the pass phrase of a settings file.
#include <engine/FileUtils.h>
#include <engine/Json.h>
#include <engine/Log.h>
#include <engine/UserDefault.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataModel/DAO/ColumnClause.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/SqliteStatement.h"
#include "DataModel/DAO/sqliteDAO.h"
#include "Utils/BuildSettings.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int usage() {
    std::fputs(
        "usage: sparvo-db [--settings FILE] --data DIR COMMAND\n"
        "  tables        the table names, one a line\n"
        "  dump TABLE    the rows of a table, one JSON object a line, values as text\n"
        "  kv            the key/value store as one JSON object\n"
        "  --settings FILE  the settings whose pass phrase opens the save (default: development settings)\n",
        stderr);
    return kUsage;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "sparvo-db: %s\n", message.c_str());
    return kFailed;
}

struct Options {
    std::string settings = BuildSettings::developmentSettingsPath();
    std::string dataDir;
    std::vector<std::string> command;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--settings" || arg == "--data") && i + 1 < argc) {
            (arg == "--settings" ? options.settings : options.dataDir) = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            options.command.push_back(arg);
        }
    }
    if (options.dataDir.empty() || options.command.empty())
        return false;
    const std::string& name = options.command.front();
    const size_t arguments = options.command.size() - 1;
    return (name == "tables" && arguments == 0) || (name == "kv" && arguments == 0) ||
           (name == "dump" && arguments == 1);
}

int printTables(SqliteConnection& connection) {
    SqliteStatement statement;
    if (statement.prepare(connection, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name;") !=
        SQLITE_OK) {
        return fail(std::string("cannot list the tables: ") + connection.errorMessage());
    }
    while (statement.step() == SQLITE_ROW)
        std::printf("%s\n", statement.columnText(0).c_str());
    return 0;
}

int dumpTable(SqliteConnection& connection, const std::string& table) {
    {
        SqliteStatement exists;
        exists.prepare(connection, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?;");
        exists.bindText(1, table);
        if (exists.step() != SQLITE_ROW || exists.columnInt64(0) == 0)
            return fail("no table named " + table);
    }
    SqliteStatement rows;
    if (rows.prepare(connection, "SELECT * FROM " + ColumnClause::quoteIdentifier(table) + ";") !=
        SQLITE_OK) {
        return fail("cannot read " + table + ": " + connection.errorMessage());
    }
    while (rows.step() == SQLITE_ROW) {
        picojson::object row;
        for (const auto& [column, value] : rows.readRecord())
            row.emplace(column, picojson::value(value));
        std::printf("%s\n", picojson::value(row).serialize().c_str());
    }
    return 0;
}

int printKeyValueStore(const std::string& dataDir) {
    const std::string path = dataDir + engine::UserDefault::fileName();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::printf("{}\n");
        return 0;
    }
    picojson::value root;
    const std::string error = engine::parseJson(root, in);
    if (!error.empty() || !root.is<picojson::object>())
        return fail(path + " is not a key/value store");
    std::printf("%s\n", root.serialize().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options))
        return usage();
    // The library logs its own lines; this tool reports in its own words.
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    if (!BuildSettings::load(options.settings))
        return fail("cannot read the settings file " + options.settings);

    std::error_code error;
    if (!std::filesystem::is_directory(options.dataDir, error))
        return fail("no save folder at " + options.dataDir);
    if (options.dataDir.back() != '/')
        options.dataDir += '/';
    if (options.command.front() == "kv")
        return printKeyValueStore(options.dataDir);

    const std::string database = options.dataDir + sqliteDAO::databaseFileName();
    if (!std::filesystem::is_regular_file(database, error))
        return fail("no database in " + options.dataDir);
    SqliteConnection connection;
    if (connection.open(database, true) != SQLITE_OK) {
        return fail(database + " cannot be read with the key of " + options.settings +
                    " (other settings, or not a save of this game)");
    }
    return options.command.front() == "tables" ? printTables(connection)
                                               : dumpTable(connection, options.command.back());
}
