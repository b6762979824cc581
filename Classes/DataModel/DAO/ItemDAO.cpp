/*
 * Converts item rows into ItemEntity values and picks out those flagged for the album. The item's
 * own columns are read here and the shared unlock columns by readUnlockColumns on the base part,
 * all from one reader.
 */
#include "DataModel/DAO/ItemDAO.h"

#include "DataModel/DAO/RecordReader.h"

namespace {
// Includes the ten unlock and version columns that readUnlockColumns asks for.
const __FieldName kColumns(
    "itemId, type, isAlbum, baseCarePoint, rarity, event_sparvo_chance_route_id, baseRate, albumOrder, "
    "unlock_totalCarePoint, unlock_totalCareCount, unlock_STime, unlock_ETime, unlock_SDate, unlock_EDate, "
    "unlock_DOW, unlock_appId, movable, image, thumbnail, ios_ver, android_ver");
}

bool ItemDAO::covertToEntity(const Record& record, ItemEntity& entity) const {
    const RecordReader reader(record, kColumns, "item");
    if (!reader.isComplete())
        return false;
    entity.itemId = reader.intAt("itemId");
    entity.type = reader.intAt("type");
    entity.isAlbum = reader.boolAt("isAlbum");
    entity.baseCarePoint = reader.int64At("baseCarePoint");
    entity.rarity = reader.textAt("rarity");
    entity.event_sparvo_chance_route_id = reader.textAt("event_sparvo_chance_route_id");
    entity.baseRate = reader.doubleAt("baseRate");
    entity.albumOrder = reader.intAt("albumOrder");
    // Read as text and compared exactly: 1 gives true, while 01 or the word true gives false.
    entity.movable = reader.textAt("movable") == "1";
    entity.image = reader.textAt("image");
    entity.thumbnail = reader.textAt("thumbnail");
    entity.readUnlockColumns(reader);
    return true;
}

std::vector<ItemEntity> ItemDAO::getAlbumEntityDataList(bool reload) {
    std::vector<ItemEntity> album;
    // reload is handed on unchanged; matching items are copied, so the caller owns its list.
    for (const auto& item : getAllEntityDataList(reload)) {
        if (item.isAlbum)
            album.push_back(item);
    }
    return album;
}
