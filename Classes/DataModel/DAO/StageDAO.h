/*
 * Gives shared access to the stage table; naming stageId as the key column makes the inherited
 * getDataById look rows up by it.
 */
#pragma once

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/StageEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

class StageDAO : public sqliteDAO {
public:
    static StageDAO* getInstance() { return ProcessSingleton<StageDAO>::get(); }

    void getEntityDataById(int stageId, StageEntity& entity);
    bool covertToEntity(const Record& record, StageEntity& entity) const;

private:
    friend class ProcessSingleton<StageDAO>;
    StageDAO() : sqliteDAO("stage", "stageId") {}
};
