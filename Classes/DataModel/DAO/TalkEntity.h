/*
 * Holds one talk row, from talk or talkTv alike; the unlock columns come through
 * CommonUnlockEntity, and the fields here stay zero or empty until covertToEntity fills them.
 */
#pragma once

#include <cstdint>
#include <string>

#include "DataModel/DAO/CommonUnlockEntity.h"

struct TalkEntity : CommonUnlockEntity {
    int talkId = 0;
    int stageId = 0;
    int charaId = 0;
    std::string routeId;
    std::string correctAnswer;
    int albumOrder = 0;
    std::string title;
    std::string description;
    std::string listIcon;
    std::string thumbnail;
    std::string sparvo_image;
    float rarity = 0;  // selection weight
    int64_t earnedCount = 0;
    std::string type;  // contains "E" for an event talk
};
