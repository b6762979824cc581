/*
 * Ties the rankGrade table to its entity type on top of the cached master DAO, supplying the row
 * conversion and the id of an entity.
 */
#pragma once

#include "DataModel/DAO/CachedMasterDAO.h"
#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/RankGradeEntity.h"

class RankGradeDAO : public CachedMasterDAO<RankGradeEntity> {
public:
    static RankGradeDAO* getInstance() { return ProcessSingleton<RankGradeDAO>::get(); }

    bool covertToEntity(const Record& record, RankGradeEntity& entity) const override;

protected:
    int entityId(const RankGradeEntity& entity) const override { return entity.id; }

private:
    friend class ProcessSingleton<RankGradeDAO>;
    /* Private, so instances come from ProcessSingleton, which is a friend. */
    RankGradeDAO() : CachedMasterDAO("rankGrade", "id") {}
};
