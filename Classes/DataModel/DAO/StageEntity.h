/*
 * Carries one stage row as typed numbers, all zero until covertToEntity fills them in.
 */
#pragma once

#include <cstdint>

struct StageEntity {
    int stageId = 0;
    int64_t unlockTotalCarePoint = 0;
    int talk_max = 0;
    int talk_interval = 0;
    int tv_max = 0;
    int item_max = 0;
    float item_Interval_normal = 0;
    float item_Interval_BG = 0;
    int careWordInterval_normal = 0;
};
