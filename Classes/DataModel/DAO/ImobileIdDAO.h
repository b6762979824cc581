/*
 * Declares the reader of the imobileId table, keyed by id and reached through getInstance.
 */
#pragma once

#include "DataModel/DAO/ImobileIdEntity.h"
#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/sqliteDAO.h"

class ImobileIdDAO : public sqliteDAO {
public:
    static ImobileIdDAO* getInstance() { return ProcessSingleton<ImobileIdDAO>::get(); }

    void getEntityDataById(int id, ImobileIdEntity& entity);
    /* Returns false, with entity unchanged, when the row is incomplete. */
    bool covertToEntity(const Record& record, ImobileIdEntity& entity) const;

private:
    friend class ProcessSingleton<ImobileIdDAO>;
    ImobileIdDAO() : sqliteDAO("imobileId", "id") {}
};
