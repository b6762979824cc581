#pragma once

#include "Element/PopupEventChance.h"

// The offer of an event item's quiz talk with no talk chance left: its button plays a rewarded
// video first.
class PopupChallengeEventSparvoChanceByWatchCM : public PopupEventChance {
public:
    ENGINE_CREATE_FUNC(PopupChallengeEventSparvoChanceByWatchCM)
    PopupChallengeEventSparvoChanceByWatchCM() : PopupEventChance("pop_SparvoChanse_eve2.csb", false) {}
};
