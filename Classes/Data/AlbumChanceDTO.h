#pragma once

#include <cstdint>
#include <string>

// One quiz talk as the album lists it.
struct AlbumChanceDTO {
    int index = 0;  // position among every talk looked at, so kept records can leave gaps
    bool played = false;
    int talkId = -1;
    std::string type;
    float albumOrder = 0;
    std::string title;
    std::string description;
    int64_t earnedCount = 0;
    std::string listIcon;
    std::string thumbnail;
    std::string sparvo_image;
    std::string honor;  // empty for a talk not played
};
