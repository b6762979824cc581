#pragma once

#include <string>

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/TalkBaseDAO.h"

class TalkDAO : public TalkBaseDAO {
public:
    static TalkDAO* getInstance() { return ProcessSingleton<TalkDAO>::get(); }

    using TalkBaseDAO::getEntityDataById;
    // The talk whose routeId is the given one; false, with the entity untouched, when there is none.
    bool getEntityDataById(const std::string& routeId, TalkEntity& entity);

private:
    friend class ProcessSingleton<TalkDAO>;
    TalkDAO() : TalkBaseDAO("talk") {}
};
