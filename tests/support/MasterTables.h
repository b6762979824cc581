#pragma once

#include <map>
#include <string>
#include <vector>

#include "DataModel/DAO/sqliteDAO.h"

// Fills master tables as the import does, from a few rows given by column name, through the table
// objects the game reads them with. A row that leaves its key column out is numbered by its place
// (1, 2, ...); every other column left out is "0", which also switches every unlock condition off.
class MasterTables {
public:
    using Row = std::map<std::string, std::string>;

    // Replaces the table of that kind; false (with the failure logged) for a kind without a layout
    // here or a column the table does not have.
    static bool fill(sqliteDAO::kTable kind, const std::vector<Row>& rows);
    // A small world to play in: the setting row, stages 1 to 3, three characters (gauges full at
    // 1000, 3000 and 6000 points), both ad-id rows and the base row.
    static bool fillWorld();
    // One line of a talk or story script; the columns not given hold no effect.
    static Row scriptLine(const std::string& routeId, const std::string& word, const Row& columns = {});
};
