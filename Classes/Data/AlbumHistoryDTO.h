#pragma once

#include <cstdint>
#include <string>

// One character as the album lists it, with what the player reached with it.
struct AlbumHistoryDTO {
    int index = 0;
    bool reached = false;
    int charaId = -1;
    std::string folder_name;
    std::string skill_name;  // the name the album shows
    int action_repeat_times = 0;
    int frameOffset = 0;  // frame the gimmicks freeze on, after the start of their "wait"
    std::string csb_back_of_gimmick;
    std::string csb_front_of_gimmick;
    std::string image_talkBG;
    std::string storyTitle;
    std::string storyDescription;
    int elapsedTime = 0;
    int64_t carePoint = 0;  // what the character's own item earns
    int64_t talkCount = 0;
    int64_t fanCount = 0;
    std::string image_historyBG;
    std::string thumbnail_history;
};
