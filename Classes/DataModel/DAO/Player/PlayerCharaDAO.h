#pragma once

#include <cstdint>
#include <vector>

#include "DataModel/DAO/Player/PlayerCharaEntity.h"
#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/sqliteDAO.h"

// One row per character reached.
class PlayerCharaDAO : public sqliteDAO {
public:
    static PlayerCharaDAO* getInstance() { return ProcessSingleton<PlayerCharaDAO>::get(); }

    using sqliteDAO::initParam;
    virtual void initParam();
    // Creates or migrates the table and makes sure the first character has its row.
    int createTable();

    // Inserts the row unless the character has one already.
    void add(int charaId, long elapsedTime, int64_t fanCount, int64_t talkCount);
    bool hasRecord(int charaId);
    std::vector<PlayerCharaEntity> getAllEntityDataList();

protected:
    PlayerCharaDAO() { initParam(); }

private:
    friend class ProcessSingleton<PlayerCharaDAO>;
};
