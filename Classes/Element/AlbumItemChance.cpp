#include "Element/AlbumItemChance.h"

AlbumItemChance* AlbumItemChance::create() {
    auto* cell = new AlbumItemChance();
    cell->autorelease();
    return cell;
}

// A talk at album order 1 shows open before it has been played.
void AlbumItemChance::setDto(const AlbumChanceDTO& record) {
    AlbumElementData::setDto(record);
    setUnlocked(record.played || record.albumOrder == 1.0f);
    showName(record.title);
    setLock(isUnlocked());
    showPicture("material/album_sparvo/" + record.listIcon);
}
