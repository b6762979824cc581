#pragma once

#include <vector>

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/StoryEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

class StoryDAO : public sqliteDAO {
public:
    static StoryDAO* getInstance() { return ProcessSingleton<StoryDAO>::get(); }

    std::vector<StoryEntity> getAllEntityDataList();
    // The story of that character, stage and part; the entity stays untouched when there is none.
    void getEntityDataById(int charaId, int stageId, int part, StoryEntity& entity);
    bool covertToEntity(const Record& record, StoryEntity& entity) const;

private:
    friend class ProcessSingleton<StoryDAO>;
    StoryDAO() : sqliteDAO("story", "storyId") {}
};
