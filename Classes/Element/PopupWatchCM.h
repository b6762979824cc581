#pragma once

#include <string>

#include "Element/PopupChallengeOffer.h"

// The bird button's offer: a video refills every talk chance. Shows the day's remaining videos.
class PopupWatchCM : public PopupChallengeOffer {
public:
    enum kButton : int { kButtonClose = 0, kButtonChallenge = 1 };

    ENGINE_CREATE_FUNC(PopupWatchCM)
    PopupWatchCM() : PopupChallengeOffer("pop_reward.csb", kButtonChallenge, kButtonClose) {}

    void setRemainCount(int count) { setText("comment/Text_02", std::to_string(count)); }
};
