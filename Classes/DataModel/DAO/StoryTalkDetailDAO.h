/*
 * Points the shared line reader at story_talkDetail, whose key column is storyTalkDetailId; the
 * private constructor leaves getInstance as the way to an instance.
 */
#pragma once

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/TalkDetailBaseDAO.h"

// The script lines of the stories.
class StoryTalkDetailDAO : public TalkDetailBaseDAO {
public:
    static StoryTalkDetailDAO* getInstance() { return ProcessSingleton<StoryTalkDetailDAO>::get(); }

private:
    friend class ProcessSingleton<StoryTalkDetailDAO>;
    StoryTalkDetailDAO() : TalkDetailBaseDAO("story_talkDetail", "storyTalkDetailId") {}
};
