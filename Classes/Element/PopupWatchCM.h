#pragma once

#include <string>

#include "Element/PopupVideoOffer.h"

// The bird button's offer: a video refills every talk chance. Shows the day's remaining videos.
class PopupWatchCM : public PopupVideoOffer {
public:
    ENGINE_CREATE_FUNC(PopupWatchCM)
    PopupWatchCM() : PopupVideoOffer("pop_reward.csb") {}

    void setRemainCount(int count) { setText("comment/Text_02", std::to_string(count)); }
};
