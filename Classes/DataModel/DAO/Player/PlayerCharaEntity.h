#pragma once

#include <cstdint>

// What the player had reached with a character when moving on from it.
struct PlayerCharaEntity {
    int charaId = -1;
    long elapsedTime = 0;
    int64_t fanCount = 0;
    int64_t talkCount = 0;
};
