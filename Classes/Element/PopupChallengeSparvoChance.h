#pragma once

#include <functional>
#include <string>

#include "Element/PopupChanceBase.h"

// The room's offer to start a quiz talk, with the talk chances left and the time until all are
// refilled. Its challenge button leaves it open: the room moves on.
class PopupChallengeSparvoChance : public PopupChanceBase {
public:
    enum kButton : int { kButtonClose = 2, kButtonChallenge = 3 };

    ENGINE_CREATE_FUNC(PopupChallengeSparvoChance)
    PopupChallengeSparvoChance() : PopupChanceBase("pop_SparvoChanse.csb") {}
    bool init() override;

    // The first callback is not kept; the challenge callback stays until the next two-callback show.
    void show(const std::function<void()>& first, std::function<void()> challenge);
    void show(const std::function<void()>& first);
    void hide();
    void setTalkCount(int count);
    // The footer's countdown ("%ld:%02ld:%02ld").
    void setCountDown(const std::string& text);
    void setOnClosePopup(std::function<void()> callback) { onClosePopup = std::move(callback); }

    void onPressedButtonChallenge();

private:
    std::function<void()> challengeCallback;
    std::function<void()> onClosePopup;
};
