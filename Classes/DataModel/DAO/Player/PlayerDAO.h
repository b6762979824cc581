#pragma once

#include <string>

#include "DataModel/DAO/Player/PlayerEntity.h"
#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/sqliteDAO.h"

// The player row, id 1.
class PlayerDAO : public sqliteDAO {
public:
    static PlayerDAO* getInstance() { return ProcessSingleton<PlayerDAO>::get(); }

    using sqliteDAO::initParam;
    virtual void initParam();
    // Creates or migrates the table, then inserts row 1 with every default when it is missing.
    int createTable();

    void getEntityData(PlayerEntity& entity);
    virtual int updateData(const std::string& column, const std::string& value);
    // Every field of the record but id and the ones written on their own (the app versions, the
    // tutorial phase, the fox flag). A record that is not row 1 writes nothing. A SQLite result code.
    virtual int updateData(const PlayerEntity& entity);

    std::string getMainViewItemsInfo();
    int updateMainViewItemsInfo(const std::string& items);

protected:
    PlayerDAO();

private:
    friend class ProcessSingleton<PlayerDAO>;
};
