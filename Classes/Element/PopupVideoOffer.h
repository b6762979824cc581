#pragma once

#include <engine/Node.h>
#include <engine/Widget.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "Element/ButtonKellAdapter.h"

// The room's offers to watch a rewarded video, one layout in two scene files: a watch button that
// runs the owner's callback and leaves the popup open, and a close button. The owner decides what
// the video does and closes the popup when its flow is done.
class PopupVideoOffer : public engine::Node, public ButtonKellAdapter<int> {
public:
    using TouchEventType = engine::Widget::TouchEventType;
    enum kButton : int { kButtonClose = 0, kButtonChallenge = 1 };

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
    bool isShown() const { return shown; }

protected:
    bool initWithFile(const std::string& file);
    // The text at that path below the popup's "comment" node; null when the file lacks it.
    engine::Text* commentText(std::initializer_list<const char*> path) const;

private:
    engine::Node* commentChild(std::initializer_list<const char*> path) const;

    engine::Node* csb = nullptr;
    std::string csbFile;
    bool shown = false;
    std::function<void()> challenge;
    std::function<void()> onClosePopup;
};
