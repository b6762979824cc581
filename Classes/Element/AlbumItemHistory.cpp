/*
 * Builds the history cell and fills it from a record; setDto() stores the unlocked flag before it
 * passes that flag to setLock().
 */
#include "Element/AlbumItemHistory.h"

AlbumItemHistory* AlbumItemHistory::create() {
    auto* cell = new AlbumItemHistory();
    cell->autorelease();
    return cell;
}

void AlbumItemHistory::setDto(const AlbumHistoryDTO& record) {
    AlbumElementData::setDto(record);
    setUnlocked(record.reached);
    showName(record.skill_name);
    setLock(isUnlocked());
    showPicture("material/album_history/" + record.thumbnail_history);
}
