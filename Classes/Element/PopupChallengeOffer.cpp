/*
 * Runs a popup with a challenge and a close button on the open and close steps of PopupChanceBase,
 * keeping the challenge callback from one opening to the next.
 */
#include "Element/PopupChallengeOffer.h"

#include <engine/Log.h>

bool PopupChallengeOffer::init() {
    if (!Node::init() || !initWithFile())
        return false;
    raiseTouchLayerAndButtons();
    initBtn();
    addBtnDefaultInfo(challengeKey, getCsb(), "//btn_challenge");
    registerBtnFuncEnded(challengeKey, [this](engine::Ref* sender, TouchEventType type) {
        onPressedButtonChallenge(sender, type);
    });
    addBtnDefaultInfo(closeKey, getCsb(), "//btn_challenge_2");
    registerBtnFuncEnded(
        closeKey, [this](engine::Ref* sender, TouchEventType type) { onPressedButtonClose(sender, type); });
    return true;
}

// The callback is replaced even when the popup is already open, since open refuses only
// afterwards.
void PopupChallengeOffer::show(std::function<void()> first, std::function<void()> onChallenge) {
    challenge = std::move(onChallenge);
    show(std::move(first));
}

void PopupChallengeOffer::show(std::function<void()>) {
    open(nullptr);
}

// The counted pointer keeps the popup alive until the closing animation ends; a call while closed
// runs no callback, as close then returns early.
void PopupChallengeOffer::hide() {
    engine::RefPtr<PopupChallengeOffer> self(this);
    close([self] {
        if (self->onClosePopup)
            self->onClosePopup();
    });
}

void PopupChallengeOffer::onPressedButtonChallenge(engine::Ref*, TouchEventType) {
    engine::logDebug("チャレンジボタンが押された。");
    if (challenge)
        challenge();
}

void PopupChallengeOffer::onPressedButtonClose(engine::Ref*, TouchEventType) {
    hide();
}
