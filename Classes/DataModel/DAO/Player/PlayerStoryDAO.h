#pragma once

#include <set>
#include <string>

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/sqliteDAO.h"

// One row per story seen, with the choices made in it. The story ids with a row, and those
// watched, are kept in memory so that the room can ask without touching the database.
class PlayerStoryDAO : public sqliteDAO {
public:
    static PlayerStoryDAO* getInstance() { return ProcessSingleton<PlayerStoryDAO>::get(); }

    using sqliteDAO::initParam;
    virtual void initParam();
    int createTable();

    void initStoryIds();
    bool hasRecord(int storyId) const { return storyIds.count(storyId) > 0; }
    bool hasWatchedRecord(int storyId) const { return watchedStoryIds.count(storyId) > 0; }
    void updateToWatched(int storyId);
    // Records the story's route; the switches mark the choices taken (A, B, C).
    void add(int storyId, const std::string& routeId, bool selectA, bool selectB, bool selectC);

protected:
    PlayerStoryDAO() { initParam(); }

private:
    friend class ProcessSingleton<PlayerStoryDAO>;

    std::set<int> storyIds;
    std::set<int> watchedStoryIds;
};
