#pragma once

#include <vector>

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/StoryEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

class StoryDAO : public sqliteDAO {
public:
    static StoryDAO* getInstance() { return ProcessSingleton<StoryDAO>::get(); }

    std::vector<StoryEntity> getAllEntityDataList();
    // The story of that character, stage and part; false, with the entity untouched, when there is none.
    bool getEntityDataById(int charaId, int stageId, int part, StoryEntity& entity);
    // Every part of the character at the stage, in table order.
    std::vector<StoryEntity> getEntityDataList(int charaId, int stageId);
    bool covertToEntity(const Record& record, StoryEntity& entity) const;

private:
    friend class ProcessSingleton<StoryDAO>;
    StoryDAO() : sqliteDAO("story", "storyId") {}
};
