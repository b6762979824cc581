/*
 * Binds the shared line reader to talkTv_detail; its key column has the same name as that of
 * talk_detail, talkDetailId.
 */
#pragma once

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/TalkDetailBaseDAO.h"

// The script lines of the video talks.
class TalkTvDetailDAO : public TalkDetailBaseDAO {
public:
    static TalkTvDetailDAO* getInstance() { return ProcessSingleton<TalkTvDetailDAO>::get(); }

private:
    friend class ProcessSingleton<TalkTvDetailDAO>;
    TalkTvDetailDAO() : TalkDetailBaseDAO("talkTv_detail", "talkDetailId") {}
};
