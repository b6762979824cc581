/*
 * Offers a quiz talk with two texts that can be changed after init, the chances left and the
 * refill countdown, and hands a challenge press to the callback given to show.
 */
#include "Element/PopupChallengeSparvoChance.h"

#include <engine/Log.h>

bool PopupChallengeSparvoChance::init() {
    if (!initWithFile())
        return false;
    raiseTouchLayerAndButtons();
    initBtn();
    bindEnded(kButtonChallenge, getCsb(), "//btn_challenge", [this] { onPressedButtonChallenge(); });
    bindEnded(kButtonClose, getCsb(), "//btn_challenge_2", [this] { hide(); });
    return true;
}

void PopupChallengeSparvoChance::show(const std::function<void()>& first, std::function<void()> challenge) {
    challengeCallback = std::move(challenge);
    show(first);
}

void PopupChallengeSparvoChance::show(const std::function<void()>&) {
    open(nullptr);
}

// onClosePopup is read when the animation ends, so a callback set during the closing still runs.
void PopupChallengeSparvoChance::hide() {
    engine::RefPtr<PopupChallengeSparvoChance> self(this);
    close([self] {
        if (self->onClosePopup)
            self->onClosePopup();
    });
}

void PopupChallengeSparvoChance::setTalkCount(int count) {
    setText("comment/Text_02", std::to_string(count));
}

// The caller passes the time already formatted: "0:05:09" shows as "全回復まで 0:05:09".
void PopupChallengeSparvoChance::setCountDown(const std::string& text) {
    setText("comment/Text_03", "全回復まで " + text);
}

void PopupChallengeSparvoChance::onPressedButtonChallenge() {
    engine::logDebug("チャレンジボタンが押された。");
    if (challengeCallback)
        challengeCallback();
}
