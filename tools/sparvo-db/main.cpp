// sparvo-db: prints the tables and the key/value store of a save folder, decrypting the database
// with the pass phrase of a settings file, and writes columns of player rows.
#include <engine/FileUtils.h>
#include <engine/Json.h>
#include <engine/Log.h>
#include <engine/UserDefault.h>
#include <engine/WholeFile.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DataModel/DAO/ColumnClause.h"
#include "DataModel/DAO/SaveFile.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/SqliteStatement.h"
#include "DataModel/DAO/sqliteDAO.h"
#include "PlayerRowEditor.h"
#include "SaveFolderLock.h"
#include "Utils/BuildSettings.h"

namespace {

constexpr int kFailed = 1;

// Returns the exit status along with printing, so a caller can report and leave with one "return
// fail(...)". Messages go to stderr and keep the output on stdout parseable.
int fail(const std::string& message) {
    std::fprintf(stderr, "sparvo-db: %s\n", message.c_str());
    return kFailed;
}

// Reads SQLite's own schema table, so internal tables such as sqlite_sequence are listed too when
// the save has them.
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

// Looks the name up before selecting from it, so an unknown table gets a plain message in place of
// an SQL error. The look-up compares case exactly: "Player" is refused when the table is called
// "player", although SQLite itself would accept it in the SELECT.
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
        // A picojson object is a sorted map, so the columns of a line come out in alphabetical
        // order and not in the table's order.
        picojson::object row;
        for (const auto& [column, value] : rows.readRecord())
            row.emplace(column, picojson::value(value));
        std::printf("%s\n", picojson::value(row).serialize().c_str());
    }
    return 0;
}

// Expects dataDir to end in "/", which main sees to, because the file name is simply appended.
// Needs no database.
int printKeyValueStore(const std::string& dataDir) {
    const std::string path = dataDir + engine::UserDefault::fileName();
    std::string why;
    const std::optional<std::string> text = engine::WholeFile::read(path, engine::WholeFile::kMaxBytes, why);
    // A missing file counts as an empty store and succeeds with "{}"; any other read error is a
    // failure.
    if (!text && engine::WholeFile::isMissing(why)) {
        std::printf("{}\n");
        return 0;
    }
    if (!text)
        return fail(path + " cannot be read: " + why);
    picojson::value root;
    const std::string error = engine::parseJson(root, *text);
    if (!error.empty() || !root.is<picojson::object>())
        return fail(path + " is not a key/value store");
    std::printf("%s\n", root.serialize().c_str());
    return 0;
}

// Opens the save, read-only unless it is to be written; a save that cannot be read is told apart:
// another key, damage, or a transaction a killed process left behind, which only the game's next
// launch may roll back.
int openSave(const std::string& database, const std::string& settings, bool readOnly,
             SqliteConnection& connection) {
    // The state is settled before the connection is opened. Only the new and readable states go on
    // to open(); the others return here with their own message.
    const SaveFile::kState state = SaveFile::inspect(database);
    switch (state) {
        case SaveFile::kStateNew:
        case SaveFile::kStateReadable:
            break;
        case SaveFile::kStateWrongKey:
            return fail(database + " cannot be read with the key of " + settings +
                        " (other settings, or not a save of this game)");
        default:
            return fail(database + ": " + SaveFile::describe(state));
    }
    if (connection.open(database, readOnly) != SQLITE_OK)
        return fail(database + " cannot be read");
    return 0;
}

// Holds the save folder's lock for the whole write, turns the texts into pairs and leaves checking
// and writing to PlayerRowEditor. An empty answer from set() means the row was written.
int setColumns(SqliteConnection& connection, const std::string& dataDir, const std::string& table,
               long long id, const std::vector<std::string>& assignmentTexts) {
    // Declared first so that it lives until the function returns, past the write below.
    SaveFolderLock lock;
    switch (lock.acquire(dataDir)) {
        case SaveFolderLock::Outcome::Acquired:
            break;
        case SaveFolderLock::Outcome::HeldElsewhere:
            return fail("a running game holds the save in " + dataDir + "; set it once the game has ended");
        case SaveFolderLock::Outcome::Failed:
            return fail("cannot lock the save in " + dataDir);
    }
    PlayerRowEditor::Assignments assignments;
    for (const std::string& text : assignmentTexts) {
        std::pair<std::string, std::string> assignment;
        // The result can be ignored: the check on COLUMN=VALUE in main has already refused any
        // text this would not split.
        PlayerRowEditor::parseAssignment(text, assignment);
        assignments.push_back(assignment);
    }
    const std::string refused = PlayerRowEditor(connection).set(table, id, assignments);
    if (!refused.empty())
        return fail(refused);
    // Counts the assignments given, not the values that changed: writing a column's present value
    // again still counts.
    std::printf("%s %lld: %zu column%s set\n", table.c_str(), id, assignments.size(),
                assignments.size() == 1 ? "" : "s");
    return 0;
}

}  // namespace

// Works from the cheapest check to the most specific: command line, settings, folder, then the
// database file and its key. Each failure ends the run before the next step, which relies on what
// the earlier ones established.
int main(int argc, char** argv) {
    std::string settings = BuildSettings::developmentSettingsPath();
    std::string dataDir;
    // Shared by dump and set, which both bind it; only one command can be given, so they do not
    // overwrite each other.
    std::string table;
    CLI::App app("Prints the tables and the key/value store of a save folder.", "sparvo-db");
    app.add_option("--data", dataDir, "the save folder")->type_name("DIR")->required();
    app.add_option("--settings", settings,
                   "the settings whose pass phrase opens the save\n(default: the development settings)")
        ->type_name("FILE");
    // Exactly one command is needed; none or two are refused by the parser.
    app.require_subcommand(1);
    // Options are taken before or after the command.
    app.fallthrough();
    CLI::App* tables = app.add_subcommand("tables", "the table names, one a line");
    CLI::App* dump =
        app.add_subcommand("dump", "the rows of a table, one JSON object a line, values as text");
    dump->add_option("TABLE", table, "the table")->required();
    CLI::App* kv = app.add_subcommand("kv", "the key/value store as one JSON object");
    std::vector<std::string> assignments;
    CLI::App* set = app.add_subcommand(
        "set",
        "writes columns of a player table row (the row is made when missing); refused for master "
        "tables, unknown columns and while a game plays the save");
    set->add_option("TABLE", table, "the player table")->required();
    std::string rowIdText;
    set->add_option("ID", rowIdText, "the value of the row's key column, a positive integer")
        ->required()
        ->check(CLI::Validator(
            [](std::string& text) {
                return PlayerRowEditor::parseRowId(text) ? std::string()
                                                         : "the row's key is a positive integer in decimal "
                                                           "digits below 2^31, not " +
                                                               text;
            },
            "ID"));
    set->add_option("COLUMN=VALUE", assignments, "the columns to write")
        ->required()
        ->check(CLI::Validator(
            [](std::string& text) {
                std::pair<std::string, std::string> parsed;
                return PlayerRowEditor::parseAssignment(text, parsed) ? std::string()
                                                                      : "expected COLUMN=VALUE, got " + text;
            },
            "COLUMN=VALUE"));
    // A status here means the run is over, so its value becomes the exit code and nothing below
    // runs.
    if (const auto status = CommandLine::parse(app, argc, argv))
        return *status;
    // The library logs its own lines; this tool reports in its own words.
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    // Needed before the database can be opened, as its key comes from these settings; kv goes
    // through it as well.
    if (!BuildSettings::load(settings))
        return fail("cannot read the settings file " + settings);

    std::error_code error;
    if (!std::filesystem::is_directory(dataDir, error))
        return fail("no save folder at " + dataDir);
    // back() needs a non-empty string, which holds because an empty path is not a directory and
    // was refused above. "save" becomes "save/", so file names can be appended directly.
    if (dataDir.back() != '/')
        dataDir += '/';
    // Answered before the database is looked for, so the store can be printed from a folder that
    // has no database.
    if (kv->parsed())
        return printKeyValueStore(dataDir);

    const std::string database = dataDir + sqliteDAO::databaseFileName();
    if (!std::filesystem::is_regular_file(database, error))
        return fail("no database in " + dataDir);
    SqliteConnection connection;
    // Only set opens the save for writing; tables and dump get a read-only connection and take no
    // lock.
    if (const int failed = openSave(database, settings, !set->parsed(), connection))
        return failed;
    // The dereference relies on the ID check made during parsing.
    if (set->parsed())
        return setColumns(connection, dataDir, table, *PlayerRowEditor::parseRowId(rowIdText), assignments);
    // With kv and set already handled and one command required, anything but tables is dump.
    return tables->parsed() ? printTables(connection) : dumpTable(connection, table);
}
