/*
 * Binds CachedMasterDAO to the item table, keyed by itemId, and adds a filtered album list.
 */
#pragma once

#include <vector>

#include "DataModel/DAO/CachedMasterDAO.h"
#include "DataModel/DAO/ItemEntity.h"
#include "DataModel/DAO/ProcessSingleton.h"

class ItemDAO : public CachedMasterDAO<ItemEntity> {
public:
    static ItemDAO* getInstance() { return ProcessSingleton<ItemDAO>::get(); }

    bool covertToEntity(const Record& record, ItemEntity& entity) const override;
    // The items shown in the album, in table order.
    std::vector<ItemEntity> getAlbumEntityDataList(bool reload);

protected:
    // The key is itemId here, not id, and has to stay the column named in the constructor.
    int entityId(const ItemEntity& entity) const override { return entity.itemId; }

private:
    friend class ProcessSingleton<ItemDAO>;
    ItemDAO() : CachedMasterDAO("item", "itemId") {}
};
