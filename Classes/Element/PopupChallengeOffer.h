#pragma once

#include <engine/Widget.h>

#include <functional>
#include <string>

#include "Element/PopupChanceBase.h"

// The room's offers: a challenge button that runs the owner's callback and leaves the popup open,
// and a close button. The owner decides what the challenge does (watch a video, start a quiz
// talk) and closes the popup when its flow is done.
class PopupChallengeOffer : public PopupChanceBase {
public:
    using TouchEventType = engine::Widget::TouchEventType;

    bool init() override;

    // Keeps `challenge` for the challenge button until the next call replaces it, then opens.
    void show(std::function<void()> first, std::function<void()> challenge);
    // Opens; the callback is neither kept nor called.
    virtual void show(std::function<void()> first);
    // Plays the closing animation; at its end the popup hides and the close callback runs.
    virtual void hide();
    virtual std::function<void()> getOnClosePopup() const { return onClosePopup; }
    virtual void setOnClosePopup(std::function<void()> callback) { onClosePopup = std::move(callback); }

    void onPressedButtonChallenge(engine::Ref* sender, TouchEventType type);
    void onPressedButtonClose(engine::Ref* sender, TouchEventType type);

protected:
    PopupChallengeOffer(std::string file, int challengeKey, int closeKey)
        : PopupChanceBase(std::move(file)), challengeKey(challengeKey), closeKey(closeKey) {}

private:
    int challengeKey;
    int closeKey;
    std::function<void()> challenge;
    std::function<void()> onClosePopup;
};
