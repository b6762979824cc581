/*
 * Fills a story cell from its record, with one fixed picture for every story and the node
 * "part00_node" hidden where the scene has it.
 */
#include "Element/AlbumItemStory.h"

#include <engine/Log.h>

namespace {

// Every story shows the same picture.
constexpr const char* kStoryPicture = "material/album_story/story_00.jpg";

}  // namespace

AlbumItemStory* AlbumItemStory::create() {
    auto* cell = new AlbumItemStory();
    cell->autorelease();
    return cell;
}

void AlbumItemStory::setDto(const AlbumStoryDTO& record) {
    AlbumElementData::setDto(record);
    setUnlocked(record.watched);
    showName(record.title);
    // The flag is stored first because setLock() only plays the look for the value it is given.
    setLock(isUnlocked());
    if (engine::Node* csb = getCsbNode()) {
        if (engine::Node* part = csb->getChildByName("part00_node"))
            part->setVisible(false);
    }
    showPicture(kStoryPicture);
}

void AlbumItemStory::setLock(bool unlocked) {
    engine::logDebug("!!!!!!!!!! isReleased: %s", unlocked ? "true" : "false");
    AlbumItemBase::setLock(unlocked);
}
