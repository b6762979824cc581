#pragma once

#include <engine/Widget.h>

#include <functional>
#include <string>

#include "Element/PopupChanceBase.h"

// The room's offers to watch a rewarded video, one layout in two scene files: a watch button that
// runs the owner's callback and leaves the popup open, and a close button. The owner decides what
// the video does and closes the popup when its flow is done.
class PopupVideoOffer : public PopupChanceBase {
public:
    using TouchEventType = engine::Widget::TouchEventType;
    enum kButton : int { kButtonClose = 0, kButtonChallenge = 1 };

    bool init() override;

    // Keeps `challenge` for the watch button until the next call replaces it, then opens.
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
    explicit PopupVideoOffer(std::string file) : PopupChanceBase(std::move(file)) {}

private:
    std::function<void()> challenge;
    std::function<void()> onClosePopup;
};
