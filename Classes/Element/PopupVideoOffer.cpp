#include "Element/PopupVideoOffer.h"

#include <engine/Log.h>

bool PopupVideoOffer::init() {
    if (!Node::init() || !initWithFile())
        return false;
    raiseTouchLayerAndButtons();
    initBtn();
    addBtnDefaultInfo(kButtonChallenge, getCsb(), "//btn_challenge");
    registerBtnFuncEnded(kButtonChallenge, [this](engine::Ref* sender, TouchEventType type) {
        onPressedButtonChallenge(sender, type);
    });
    addBtnDefaultInfo(kButtonClose, getCsb(), "//btn_challenge_2");
    registerBtnFuncEnded(kButtonClose, [this](engine::Ref* sender, TouchEventType type) {
        onPressedButtonClose(sender, type);
    });
    return true;
}

void PopupVideoOffer::show(std::function<void()> first, std::function<void()> onChallenge) {
    challenge = std::move(onChallenge);
    show(std::move(first));
}

void PopupVideoOffer::show(std::function<void()>) {
    open(nullptr);
}

void PopupVideoOffer::hide() {
    engine::RefPtr<PopupVideoOffer> self(this);
    close([self] {
        if (self->onClosePopup)
            self->onClosePopup();
    });
}

void PopupVideoOffer::onPressedButtonChallenge(engine::Ref*, TouchEventType) {
    engine::logDebug("チャレンジボタンが押された。");
    if (challenge)
        challenge();
}

void PopupVideoOffer::onPressedButtonClose(engine::Ref*, TouchEventType) {
    hide();
}
