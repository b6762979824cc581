#pragma once

#include <engine/Node.h>
#include <engine/Widget.h>

#include <functional>
#include <string>

#include "Element/ButtonKellAdapter.h"

class PopupChallengeSparvoChance;

// The room's footer: the talk chances left, the time until all are back, and
// the button that opens the quiz offer. The room tells it what to show; the
// quiz offer popup, when given, mirrors the count and the countdown.
class RoomFooter : public engine::Node, public ButtonKellAdapter<int> {
public:
    using TouchEventType = engine::Widget::TouchEventType;
    enum kButton : int { kButtonChallengeSparvoChance = 1 };

    ENGINE_CREATE_FUNC(RoomFooter)
    bool init() override { return Node::init(); }

    // Binds the footer to the room's "csb_fudda" node, which it does not own.
    void initialize(engine::Node* holder);
    void setOnPressedButtonChallengeSparvoChance(std::function<void()> handler) {
        challengeHandler = std::move(handler);
    }
    void setPopupChallengeSparvoChance(PopupChallengeSparvoChance* popup) { challengePopup = popup; }

    virtual void onPressedButtonChallengeSparvoChance(engine::Ref* sender, TouchEventType type);
    virtual engine::Button* getButtonTalk() const { return buttonTalk; }
    virtual void setButtonTalk(engine::Button* button) { buttonTalk = button; }
    virtual engine::Text* getTextTalkCount() const { return textTalkCount; }
    virtual void setTextTalkCount(engine::Text* text) { textTalkCount = text; }
    virtual engine::Text* getTextTalkRemain() const { return textTalkRemain; }
    virtual void setTextTalkRemain(engine::Text* text) { textTalkRemain = text; }

    // Outside tutorial mode the talk button works exactly while chances are left.
    void setTalkCount(int count);
    // Seconds until every talk chance is back, as hours (not wrapped), minutes
    // and seconds.
    void setCountDown(long seconds);
    // The whole footer, buttons included, is hidden during a fever.
    void setFeverMode(bool on);
    // From the first call on, the talk count no longer switches the button;
    // `enabled` does.
    void setTutorialMode(bool enabled);

private:
    std::function<void()> challengeHandler;
    engine::Node* holder = nullptr;                        // not owned
    PopupChallengeSparvoChance* challengePopup = nullptr;  // not owned
    bool tutorialMode = false;
    engine::Button* buttonTalk = nullptr;
    engine::Text* textTalkCount = nullptr;
    engine::Text* textTalkRemain = nullptr;
};
