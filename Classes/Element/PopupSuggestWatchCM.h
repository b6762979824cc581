#pragma once

#include <string>

#include "Element/PopupChallengeOffer.h"

// A general video offer whose title, text and button label the owner gives (the speed-up offer
// after a story).
class PopupSuggestWatchCM : public PopupChallengeOffer {
public:
    enum kButton : int { kButtonClose = 0, kButtonChallenge = 1 };

    ENGINE_CREATE_FUNC(PopupSuggestWatchCM)
    PopupSuggestWatchCM() : PopupChallengeOffer("pop_almighty.csb", kButtonChallenge, kButtonClose) {}

    void setTitle(const std::string& title) { setText("comment/Text_02", title); }
    void setContent(const std::string& content) { setText("comment/Text_01", content); }
    void setYesBtnTxt(const std::string& label) { setText("comment/btn_challenge/btn_Text", label); }
};
