#pragma once

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/sqliteDAO.h"

// How many times the player has played each quiz talk.
class PlayerTalkDAO : public sqliteDAO {
public:
    static PlayerTalkDAO* getInstance() { return ProcessSingleton<PlayerTalkDAO>::get(); }

    using sqliteDAO::initParam;
    virtual void initParam();

    // Counts one more play; a repeated play is reported to analytics with its new count.
    void add(int talkId);
    bool hasRecord(int talkId);
    int getTalkCount(int talkId);  // 0 without a row
    int getTotalTalkCount();

protected:
    PlayerTalkDAO() { initParam(); }

private:
    friend class ProcessSingleton<PlayerTalkDAO>;
};
