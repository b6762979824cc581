#pragma once

#include "Element/PopupStoryChoices.h"

// The three answers of a quiz talk's question line.
class PopupStoryThreeChoices : public PopupStoryChoices {
public:
    ENGINE_CREATE_FUNC(PopupStoryThreeChoices)
    PopupStoryThreeChoices() : PopupStoryChoices("pop_SparvoChanse_Q2.csb", 10, {7, 8, 9}) {}
};
