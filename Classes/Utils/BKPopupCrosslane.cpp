/*
 * Walks through a queue of campaigns, showing one native dialog at a time. showIfNeeded refills
 * the queue, and show takes one entry and calls itself again from the dialog's answer, so the next
 * dialog opens only after the current one is answered.
 */
#include "Utils/BKPopupCrosslane.h"

#include <engine/ProcessState.h>
#include <engine/UrlOpener.h>

#include <vector>

#include "Utils/CommonNativeBridge.h"
#include "Utils/CrosslaneManager.h"

namespace {

// Shown from the back.
std::vector<CrosslaneInfo>& queue() {
    static std::vector<CrosslaneInfo> campaigns;
    static bool registered = false;
    if (!registered) {
        registered = true;
        // The flag is cleared along with the list, so the first use after a reset registers the
        // handler again.
        engine::ProcessState::onReset([] {
            campaigns.clear();
            registered = false;
        });
    }
    return campaigns;
}

}  // namespace

bool BKPopupCrosslane::showIfNeeded() {
    queue() = CrosslaneManager::getInstance()->getInfoList();
    if (queue().empty())
        return false;
    show();
    return true;
}

void BKPopupCrosslane::show() {
    if (queue().empty())
        return;
    // Copied, since pop_back destroys the queued entry while its texts are still needed for the
    // dialog.
    const CrosslaneInfo campaign = queue().back();
    queue().pop_back();
    NativeExt::CommonNativeBridge::showReview(
        [url = campaign.buttonUrl](int answer) {
            if (answer != kAnswerLink && answer != kAnswerClose)
                return;
            if (answer == kAnswerLink)
                engine::UrlOpener::open(url);
            // Opening the next dialog from inside the answer works because the review slot is
            // emptied before its callback runs.
            show();
        },
        campaign.title.c_str(), campaign.text.c_str(), kCloseButtonText, campaign.buttonText.c_str());
}
