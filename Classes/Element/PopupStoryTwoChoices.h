#pragma once

#include "Element/PopupStoryChoices.h"

// The two answers of a quiz talk's question line.
class PopupStoryTwoChoices : public PopupStoryChoices {
public:
    ENGINE_CREATE_FUNC(PopupStoryTwoChoices)
    PopupStoryTwoChoices() : PopupStoryChoices("pop_SparvoChanse_Q1.csb", 4, {5, 6}) {}
};
