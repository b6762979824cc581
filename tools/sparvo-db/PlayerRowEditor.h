#pragma once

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
    // "COLUMN=VALUE" split at its first "="; false for an empty column name or no "=".
    static bool parseAssignment(const std::string& text, std::pair<std::string, std::string>& out);

private:
    struct Column {
        std::string name;
        std::string type;
        bool key = false;
    };
    std::vector<Column> columnsOf(const std::string& table);
    std::string checkAssignments(const std::vector<Column>& columns, const Assignments& assignments) const;
    std::string write(const std::string& table, const std::string& keyColumn, long long id,
                      const Assignments& assignments);

    SqliteConnection& connection;
};
