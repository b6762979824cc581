/*
 * Records which stories were seen, by which route and with which choices, and mirrors the story
 * ids in two sets. createTable fills the sets from the table, add rewrites the table and reloads
 * them, and updateToWatched changes both sides directly. Lookups by id read only the sets, so a
 * change to the table has to reach them too.
 */
#include "DataModel/DAO/Player/PlayerStoryDAO.h"

#include <engine/Log.h>

#include <cstdlib>

namespace {
const char* kFlag = "INTEGER NOT NULL DEFAULT 0";
}

void PlayerStoryDAO::initParam() {
    initParam("playerStory",
              {{"id", "storyId", "routeId", "isSelect_a", "isSelect_b", "isSelect_c", "isWatched"},
               {"INTEGER PRIMARY KEY NOT NULL", "INTEGER NOT NULL DEFAULT 0", "TEXT NOT NULL DEFAULT ''",
                kFlag, kFlag, kFlag, "INTEGER NOT NULL DEFAULT 1"}});
}

int PlayerStoryDAO::createTable() {
    const int result = sqliteDAO::createTable();
    if (result == 0)
        initStoryIds();
    std::string ids;
    for (int id : storyIds)
        ids += std::to_string(id) + ",";
    engine::logDebug("%s", ids.c_str());
    return result;
}

void PlayerStoryDAO::initStoryIds() {
    // Emptied first, so that ids whose rows are gone do not linger after a reload.
    storyIds.clear();
    watchedStoryIds.clear();
    for (const auto& row : getAllData()) {
        const auto storyId = row.find("storyId");
        const auto watched = row.find("isWatched");
        if (storyId == row.end())
            continue;
        const int id = std::atoi(storyId->second.c_str());
        // Two rows of one story, reached by different routes, leave a single id here.
        storyIds.insert(id);
        if (watched != row.end() && std::atoi(watched->second.c_str()) != 0)
            watchedStoryIds.insert(id);
    }
}

void PlayerStoryDAO::updateToWatched(int storyId) {
    if (storyId <= 0)
        return;
    updateBySentence({{"isWatched", "1"}}, {{"storyId", std::to_string(storyId)}});
    // Adding the one id spares a reload of the whole table.
    watchedStoryIds.insert(storyId);
}

void PlayerStoryDAO::add(int storyId, const std::string& routeId, bool selectA, bool selectB, bool selectC) {
    const std::string id = std::to_string(storyId);
    // Both route and story must match, so a known story reached by a new route gets its own row.
    if (getDataByCondition({{"routeId", routeId}, {"storyId", id}}).empty()) {
        insertDataBySentence({"storyId", "routeId", "isWatched"}, {id, routeId, "1"});
    }
    if (selectA || selectB || selectC) {
        // Choices are only ever raised to 1, and one not taken now keeps its stored value: adding
        // the same route with A and later with B leaves isSelect_a and isSelect_b both at 1.
        Assignments assignments = {{"storyId", id}};
        if (selectA)
            assignments.emplace_back("isSelect_a", "1");
        if (selectB)
            assignments.emplace_back("isSelect_b", "1");
        if (selectC)
            assignments.emplace_back("isSelect_c", "1");
        assignments.emplace_back("isWatched", "1");
        updateBySentence(assignments, {{"routeId", routeId}});
    }
    initStoryIds();
}
