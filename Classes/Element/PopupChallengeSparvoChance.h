#pragma once

#include <string>

#include "Element/PopupChallengeOffer.h"

// The room's offer to start a quiz talk, with the talk chances left and the time until all are
// refilled. Its challenge button leaves it open: the room moves on.
class PopupChallengeSparvoChance : public PopupChallengeOffer {
public:
    enum kButton : int { kButtonClose = 2, kButtonChallenge = 3 };

    ENGINE_CREATE_FUNC(PopupChallengeSparvoChance)
    PopupChallengeSparvoChance()
        : PopupChallengeOffer("pop_SparvoChanse.csb", kButtonChallenge, kButtonClose) {}

    void setTalkCount(int count) { setText("comment/Text_02", std::to_string(count)); }
    // The footer's countdown ("%ld:%02ld:%02ld").
    void setCountDown(const std::string& text) { setText("comment/Text_03", "全回復まで " + text); }
};
