/*
 * Binds the shared line reader to talk_detail with talkDetailId as key column, the instance being
 * reached through getInstance.
 */
#pragma once

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/TalkDetailBaseDAO.h"

// The script lines of the quiz talks.
class TalkDetailDAO : public TalkDetailBaseDAO {
public:
    static TalkDetailDAO* getInstance() { return ProcessSingleton<TalkDetailDAO>::get(); }

private:
    friend class ProcessSingleton<TalkDetailDAO>;
    TalkDetailDAO() : TalkDetailBaseDAO("talk_detail", "talkDetailId") {}
};
