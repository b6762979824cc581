#pragma once

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/TalkBaseDAO.h"

// The video talks: imported with the setting package, read like the quiz talks.
class TalkTvDAO : public TalkBaseDAO {
public:
    static TalkTvDAO* getInstance() { return ProcessSingleton<TalkTvDAO>::get(); }

private:
    friend class ProcessSingleton<TalkTvDAO>;
    TalkTvDAO() : TalkBaseDAO("talkTv") {}
};
