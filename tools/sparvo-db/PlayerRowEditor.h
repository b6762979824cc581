#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class SqliteConnection;

// Writes columns of one row of a player table, so that a scenario can start a player anywhere in
// the game. Master tables are refused: the next import would replace them. The row is created
// when it does not exist, its other columns taking their defaults.
class PlayerRowEditor {
public:
    using Assignments = std::vector<std::pair<std::string, std::string>>;

    explicit PlayerRowEditor(SqliteConnection& connection) : connection(connection) {}

    // Empty on success, else why nothing was written.
    std::string set(const std::string& table, long long id, const Assignments& assignments);

    static bool isPlayerTable(const std::string& table);
    static bool isMasterTable(const std::string& table);
    // A row's key as the game reads it: a positive 32-bit integer written in decimal digits only.
    static std::optional<long long> parseRowId(const std::string& text);
    // "COLUMN=VALUE" split at its first "="; false for an empty column name or no "=".
    static bool parseAssignment(const std::string& text, std::pair<std::string, std::string>& out);

private:
    struct Column {
        std::string name;
        std::string type;
        bool key = false;
    };
    std::vector<Column> columnsOf(const std::string& table);
    // Refuses an unknown column, the key, a column given twice, and a value the game's field for the
    // column cannot hold or its rules never produce.
    std::string checkAssignments(const std::string& table, const std::vector<Column>& columns,
                                 const Assignments& assignments) const;
    std::string write(const std::string& table, const std::string& keyColumn, long long id,
                      const Assignments& assignments);

    SqliteConnection& connection;
};
