/*
 * Hides those of the room's offer popups that are showing, then closes its popup listener whether
 * or not any was open.
 */
#include "RoomTouches.h"

#include <engine/Widget.h>

#include "Element/PopupChallengeEventSparvoChance.h"
#include "Element/PopupChallengeEventSparvoChanceByWatchCM.h"
#include "Element/PopupChallengeSparvoChance.h"
#include "Element/PopupSuggestWatchCM.h"
#include "Element/PopupWatchCM.h"
#include "Scene/MainScene.h"

void RoomTouches::closeOffers(MainScene& room) {
    // A generic lambda, so one check serves every popup class; a null or hidden popup is skipped.
    const auto close = [](auto* offer) {
        if (offer && offer->isShown())
            offer->hide();
    };
    close(room.getPopupChallengeEvent());
    close(room.getPopupChallengeEventByWatchCM());
    close(room.getPopupSuggestWatchCM());
    close(room.getPopupWatchCM());
    close(room.getPopupChallengeSparvoChance());
    room.closePopupListener();
}
