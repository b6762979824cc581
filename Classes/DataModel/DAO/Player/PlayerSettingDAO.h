/*
 * Gives access to the row of switches through one shared instance, which sets its table layout
 * while it is constructed and passes the values in and out as a PlayerSettingEntity.
 */
#pragma once

#include "DataModel/DAO/Player/PlayerSettingEntity.h"
#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/sqliteDAO.h"

// The player's switches, row id 1.
class PlayerSettingDAO : public sqliteDAO {
public:
    static PlayerSettingDAO* getInstance() { return ProcessSingleton<PlayerSettingDAO>::get(); }

    using sqliteDAO::initParam;
    virtual void initParam();
    int createTable();

    void getEntityData(PlayerSettingEntity& entity);
    virtual void updateData(const PlayerSettingEntity& entity);

protected:
    // During construction the virtual call resolves to this class's own initParam.
    PlayerSettingDAO() { initParam(); }

private:
    friend class ProcessSingleton<PlayerSettingDAO>;
};
