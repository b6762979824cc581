#pragma once

#include <cstdint>

#include "DataModel/DAO/ItemEntity.h"

// The care points a removed room item earns, and their booking on the player record.
class ItemReward {
public:
    // A listener item's baseCarePoint is a percentage of the current character's gauge span; any
    // other item earns its baseCarePoint. A fever multiplies. Single precision, truncated.
    static int64_t pointsOf(const ItemEntity& item, int64_t unlockCountsInGrade, bool fever, float feverRate);
    // One removal: the item's removal history (a listener removed for the first time waits for its
    // card in the game state's pending listeners), the points on carePoint and totalCarePoint, the
    // care counts (careCount only outside a fever, wrapping at the stage's careWordInterval_normal);
    // the record stored in the game state. Returns the points.
    static int64_t grant(const ItemEntity& item);
};
