#pragma once

#include "Element/PopupVideoOffer.h"

// The bird button's offer: a video refills every talk chance. Shows the day's remaining videos.
class PopupWatchCM : public PopupVideoOffer {
public:
    ENGINE_CREATE_FUNC(PopupWatchCM)
    bool init() override { return initWithFile("pop_reward.csb"); }

    void setRemainCount(int count);
};
