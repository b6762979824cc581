/*
 * Holds one chara row as plain values, filled by CharaDAO::covertToEntity; numbers start at 0 and
 * texts empty until then.
 */
#pragma once

#include <string>

struct CharaEntity {
    int charaId = 0;
    int unlockCounts = 0;
    std::string folder_name;
    std::string skill_name;
    int action_repeat_times = 0;
    std::string csb_back_of_gimmick;
    std::string csb_front_of_gimmick;
    std::string album_initial_display_frame_offset;
    std::string image_talkBG;
    std::string tap_se;
    std::string landing_se;
    int albumOrder = 0;
    /* Both ratios are read as double and narrowed to float. */
    float eventRatio = 0;
    float listenerEventRatio = 0;
    std::string image_historyBG;
    std::string thumbnail_history;
};
