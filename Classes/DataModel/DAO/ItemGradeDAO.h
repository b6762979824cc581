/*
 * Binds CachedMasterDAO to the itemGrade table with its row conversion and its id.
 */
#pragma once

#include "DataModel/DAO/CachedMasterDAO.h"
#include "DataModel/DAO/ItemGradeEntity.h"
#include "DataModel/DAO/ProcessSingleton.h"

class ItemGradeDAO : public CachedMasterDAO<ItemGradeEntity> {
public:
    static ItemGradeDAO* getInstance() { return ProcessSingleton<ItemGradeDAO>::get(); }

    bool covertToEntity(const Record& record, ItemGradeEntity& entity) const override;

protected:
    /* Must match the key column given to the constructor, id. */
    int entityId(const ItemGradeEntity& entity) const override { return entity.id; }

private:
    friend class ProcessSingleton<ItemGradeDAO>;
    ItemGradeDAO() : CachedMasterDAO("itemGrade", "id") {}
};
