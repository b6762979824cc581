/*
 * Keeps one counter row per item id. The first add inserts the row, and later ones read the count,
 * add one and write it back.
 */
#include "DataModel/DAO/Player/PlayerItemDAO.h"

#include <cstdlib>

void PlayerItemDAO::initParam() {
    initParam("playerItem",
              {{"itemId", "count"}, {"INTEGER PRIMARY KEY NOT NULL", "INTEGER NOT NULL DEFAULT 1"}});
}

void PlayerItemDAO::add(int itemId) {
    const std::string id = std::to_string(itemId);
    if (hasRecord(itemId)) {
        updateBySentence({{"count", std::to_string(getCount(itemId) + 1)}}, {{"itemId", id}});
    } else {
        // Only the id is given, so the column's DEFAULT 1 counts this first removal.
        insertDataBySentence({"itemId"}, {id});
    }
}

bool PlayerItemDAO::hasRecord(int itemId) {
    return !getDataById(itemId).empty();
}

int PlayerItemDAO::getCount(int itemId) {
    return std::atoi(getOneDataById(itemId, "count").c_str());
}
