/*
 * Gives access to the setting table through one shared instance, handing its values out as a
 * SettingEntity.
 */
#pragma once

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/SettingEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

class SettingDAO : public sqliteDAO {
public:
    static SettingDAO* getInstance() { return ProcessSingleton<SettingDAO>::get(); }

    // The one row, settingId 1.
    void getEntityData(SettingEntity& entity);
    // Returns false, with the entity unchanged, when the record lacks a column.
    bool covertToEntity(const Record& record, SettingEntity& entity) const;

private:
    friend class ProcessSingleton<SettingDAO>;
    SettingDAO() : sqliteDAO("setting", "settingId") {}
};
