#pragma once

#include <engine/Log.h>

#include <vector>

#include "DataModel/DAO/EntityList.h"
#include "DataModel/DAO/sqliteDAO.h"

// A master table whose converted rows are kept in the object: the list survives an import until
// a caller asks for a reload.
template <class Entity>
class CachedMasterDAO : public sqliteDAO {
public:
    // False (entity untouched) when the row lacks a listed column.
    virtual bool covertToEntity(const Record& record, Entity& entity) const = 0;

    const std::vector<Entity>& getAllEntityDataList(bool reload) {
        if (reload || !loaded) {
            list = convertRows<Entity>(getAllData(), [this](const Record& row, Entity& entity) {
                return covertToEntity(row, entity);
            });
            loaded = true;
            if (list.empty())
                ENGINE_ASSERT_LOG();
        }
        return list;
    }

    void getEntityDataById(int id, Entity& entity, bool direct) {
        if (direct) {
            const Record row = getDataById(id);
            if (row.empty()) {
                ENGINE_ASSERT_LOG();
                return;
            }
            covertToEntity(row, entity);
            return;
        }
        for (const auto& kept : getAllEntityDataList(false)) {
            if (entityId(kept) == id) {
                entity = kept;
                return;
            }
        }
    }

protected:
    using sqliteDAO::sqliteDAO;
    virtual int entityId(const Entity& entity) const = 0;

private:
    std::vector<Entity> list;
    bool loaded = false;
};
