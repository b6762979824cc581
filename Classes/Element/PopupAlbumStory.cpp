/*
 * Keeps the play callback while the popup is open; the button empties the member, runs the
 * callback and then closes the popup.
 */
#include "Element/PopupAlbumStory.h"

#include <engine/Log.h>

void PopupAlbumStory::show(const AlbumStoryDTO& record, std::function<void()> play) {
    if (!beginShow())
        return;
    dto = record;
    playCallback = std::move(play);
    reveal();
}

void PopupAlbumStory::onPressedButtonPlay() {
    engine::logDebug("[%s]", __PRETTY_FUNCTION__);
    if (auto play = std::exchange(playCallback, nullptr))
        play();
    hide();
}
