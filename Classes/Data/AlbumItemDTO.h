#pragma once

#include <cstdint>
#include <string>

// One listener item as the album lists it.
struct AlbumItemDTO {
    int index = 0;
    bool collected = false;
    int itemId = -1;
    std::string rarity;
    int64_t baseCarePoint = 0;
    std::string thumbnail;
    std::string image;
    std::string name;
    std::string description;
    std::string grade;  // empty for an item not collected
};
