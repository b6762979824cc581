#pragma once

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/sqliteDAO.h"

// How many times the player has removed each item kind.
class PlayerItemDAO : public sqliteDAO {
public:
    static PlayerItemDAO* getInstance() { return ProcessSingleton<PlayerItemDAO>::get(); }

    using sqliteDAO::initParam;
    virtual void initParam();

    // Counts one more removal of the item.
    void add(int itemId);
    bool hasRecord(int itemId);
    int getCount(int itemId);  // 0 without a row

protected:
    PlayerItemDAO() { initParam(); }

private:
    friend class ProcessSingleton<PlayerItemDAO>;
};
