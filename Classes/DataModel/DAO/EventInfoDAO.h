/*
 * Binds CachedMasterDAO to the eventInfo table by supplying the row conversion and the id of an
 * entity.
 */
#pragma once

#include "DataModel/DAO/CachedMasterDAO.h"
#include "DataModel/DAO/EventInfoEntity.h"
#include "DataModel/DAO/ProcessSingleton.h"

class EventInfoDAO : public CachedMasterDAO<EventInfoEntity> {
public:
    static EventInfoDAO* getInstance() { return ProcessSingleton<EventInfoDAO>::get(); }

    bool covertToEntity(const Record& record, EventInfoEntity& entity) const override;

protected:
    /* Has to return the field read from id, the column the constructor names as key. */
    int entityId(const EventInfoEntity& entity) const override { return entity.id; }

private:
    friend class ProcessSingleton<EventInfoDAO>;
    EventInfoDAO() : CachedMasterDAO("eventInfo", "id") {}
};
