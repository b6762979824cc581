#pragma once

#include "Element/PopupEventChance.h"

// The offer of an event item's quiz talk while a talk chance is left.
class PopupChallengeEventSparvoChance : public PopupEventChance {
public:
    ENGINE_CREATE_FUNC(PopupChallengeEventSparvoChance)
    PopupChallengeEventSparvoChance() : PopupEventChance("pop_SparvoChanse_eve1.csb", true) {}
};
