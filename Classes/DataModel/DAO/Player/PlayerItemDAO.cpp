/*
 * Tallies items by id: the first add inserts a row, later ones read its count and write it back
 * plus one.
 */
#include "DataModel/DAO/Player/PlayerItemDAO.h"

#include <cstdlib>

void PlayerItemDAO::initParam() {
    initParam("playerItem",
              {{"itemId", "count"}, {"INTEGER PRIMARY KEY NOT NULL", "INTEGER NOT NULL DEFAULT 1"}});
}

void PlayerItemDAO::add(int itemId) {
    const std::string id = std::to_string(itemId);
    // One read serves both questions: every removal of an item comes here.
    const Record row = getDataById(itemId);
    if (!row.empty()) {
        const auto count = row.find("count");
        // A count that is missing or not a number is taken as 0, so the update writes 1.
        const int current = count == row.end() ? 0 : std::atoi(count->second.c_str());
        updateBySentence({{"count", std::to_string(current + 1)}}, {{"itemId", id}});
    } else {
        // Only the id is given, as the column's DEFAULT 1 already counts this first add.
        insertDataBySentence({"itemId"}, {id});
    }
}

bool PlayerItemDAO::hasRecord(int itemId) {
    return !getDataById(itemId).empty();
}

int PlayerItemDAO::getCount(int itemId) {
    return std::atoi(getOneDataById(itemId, "count").c_str());
}
