#pragma once

#include <string>

// One story as the album lists it; the opening entry stands for the prologue, which has no row of
// its own in the list.
struct AlbumStoryDTO {
    static constexpr int kOpeningIndex = 9999;
    static constexpr const char* kOpeningTitle = "オープニングムービー";

    int index = 0;
    bool watched = false;
    int storyId = -1;
    std::string storyType;
    int parentStoryId = 0;
    int stageId = 0;
    int charaId = 0;
    int part = 0;
    std::string talkRouteId;
    float albumOrder = 0;
    std::string title;
    std::string unlockHint;
    bool isOpening = false;
};
