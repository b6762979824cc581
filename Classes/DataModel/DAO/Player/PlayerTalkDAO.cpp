/*
 * Counts plays in one row per talk id and reports repeats to analytics. The database is updated
 * before the events go out, and both events carry the same new count.
 */
#include "DataModel/DAO/Player/PlayerTalkDAO.h"

#include <cstdlib>

#include "Utils/CommonNativeBridge.h"

void PlayerTalkDAO::initParam() {
    initParam("playerTalk",
              {{"id", "count"}, {"INTEGER PRIMARY KEY NOT NULL", "INTEGER NOT NULL DEFAULT 1"}});
}

void PlayerTalkDAO::add(int talkId) {
    const std::string id = std::to_string(talkId);
    if (!hasRecord(talkId)) {
        insertDataBySentence({"id"}, {id});
        // A first play ends here with the default count of 1 and sends no event.
        return;
    }
    // On the third play of talk 12 the stored 2 becomes 3, and "chance12" is sent with 3.
    const int count = getTalkCount(talkId) + 1;
    updateBySentence({{"count", std::to_string(count)}}, {{"id", id}});
    const std::string label = "chance" + id;
    NativeExt::CommonNativeBridge::sendEvent("chance", "sparvochance", label.c_str(), count);
    NativeExt::CommonNativeBridge::sendAdbrixEvent(label.c_str(), count);
}

bool PlayerTalkDAO::hasRecord(int talkId) {
    return !getDataById(talkId).empty();
}

int PlayerTalkDAO::getTalkCount(int talkId) {
    return std::atoi(getOneDataById(talkId, "count").c_str());
}

int PlayerTalkDAO::getTotalTalkCount() {
    int total = 0;
    // A row without the column adds 0.
    for (const auto& row : getAllData())
        total += std::atoi(row.count("count") ? row.at("count").c_str() : "0");
    return total;
}
