#pragma once

#include <string>

#include "Element/PopupVideoOffer.h"

// A general video offer whose title, text and button label the owner gives (the speed-up offer
// after a story).
class PopupSuggestWatchCM : public PopupVideoOffer {
public:
    ENGINE_CREATE_FUNC(PopupSuggestWatchCM)
    bool init() override { return initWithFile("pop_almighty.csb"); }

    void setTitle(const std::string& title);
    void setContent(const std::string& content);
    void setYesBtnTxt(const std::string& label);

private:
    void setText(std::initializer_list<const char*> path, const std::string& value) const;
};
