/*
 * Shows the talk count and countdown in the room's footer and passes presses of the talk button to
 * the room's handler. initialize() looks up the nodes once; later updates skip those not found and
 * copy count and time to the offer popup if one is set.
 */
#include "Element/RoomFooter.h"

#include <cstdio>

#include "Element/PopupChallengeSparvoChance.h"

void RoomFooter::initialize(engine::Node* footer) {
    holder = footer;
    engine::Node* all = holder ? holder->getChildByName("fudda_all") : nullptr;
    if (all) {
        setTextTalkRemain(all->getChildByName<engine::Text*>("Text_time"));
        setTextTalkCount(all->getChildByName<engine::Text*>("Text_No"));
        setButtonTalk(all->getChildByName<engine::Button*>("btn_sparvo"));
    }
    initBtn();
    addBtnDefaultInfo(kButtonChallengeSparvoChance, holder, "//btn_sparvo");
    registerBtnFuncEnded(kButtonChallengeSparvoChance, [this](engine::Ref* sender, TouchEventType type) {
        onPressedButtonChallengeSparvoChance(sender, type);
    });
}

void RoomFooter::onPressedButtonChallengeSparvoChance(engine::Ref*, TouchEventType) {
    if (challengeHandler)
        challengeHandler();
}

void RoomFooter::setTalkCount(int count) {
    if (buttonTalk) {
        // In tutorial mode setTutorialMode() decides whether the button works, but the opacity
        // below still follows the count: 127, about half, at zero or less.
        if (!tutorialMode)
            buttonTalk->setEnabled(count > 0);
        buttonTalk->setOpacity(count <= 0 ? 127 : 255);
    }
    if (textTalkCount)
        textTalkCount->setString(std::to_string(count));
    if (challengePopup)
        challengePopup->setTalkCount(count);
}

void RoomFooter::setCountDown(long seconds) {
    char text[32];
    // 3725 seconds give 1:02:05, and 90000 give 25:00:00, as hours are neither padded nor turned
    // into days.
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    if (textTalkRemain)
        textTalkRemain->setString(text);
    if (challengePopup)
        challengePopup->setCountDown(text);
}

void RoomFooter::setFeverMode(bool on) {
    if (holder)
        holder->setVisible(!on);
}

void RoomFooter::setTutorialMode(bool enabled) {
    // The mode is switched on even when enabled is false, because the argument concerns just the
    // button.
    tutorialMode = true;
    if (buttonTalk)
        buttonTalk->setEnabled(enabled);
}
