/*
 * Holds one item row, with the unlock conditions inherited from CommonUnlockEntity.
 */
#pragma once

#include <cstdint>
#include <string>

#include "DataModel/DAO/CommonUnlockEntity.h"

struct ItemEntity : CommonUnlockEntity {
    int itemId = 0;
    int type = 0;
    bool isAlbum = false;
    /* 64 bits wide, as are the care totals in the base. */
    int64_t baseCarePoint = 0;
    std::string rarity;
    std::string event_sparvo_chance_route_id;
    double baseRate = 0;
    int albumOrder = 0;
    bool movable = false;
    std::string image;
    std::string thumbnail;
};
