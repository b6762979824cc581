/*
 * Holds one story row: its own columns here, the unlock columns through CommonUnlockEntity; the
 * numbers here start at zero, the texts empty.
 */
#pragma once

#include <string>

#include "DataModel/DAO/CommonUnlockEntity.h"

struct StoryEntity : CommonUnlockEntity {
    int storyId = 0;
    std::string storyType;
    int parentStoryId = 0;
    int watchOrder = 0;
    int stageId = 0;
    int charaId = 0;
    int part = 0;
    std::string talkRouteId;
    float albumOrder = 0;
    std::string story_num_text;
    std::string title;
    std::string description;
    std::string unlockHint;
};
