/*
 * Looks up one imobileId row by id and copies its six integer columns into the caller's entity.
 */
#include "DataModel/DAO/ImobileIdDAO.h"

#include <engine/Log.h>

#include "DataModel/DAO/RecordReader.h"

namespace {
// The names match the reads in covertToEntity; a further column needs an entry in both places.
const __FieldName kColumns(
    "id, mediaId, interstitialSpotId, feverInterstitialSpotId, bannerSpotId, nativeSpotId");
}

bool ImobileIdDAO::covertToEntity(const Record& record, ImobileIdEntity& entity) const {
    const RecordReader reader(record, kColumns, "imobileId");
    if (!reader.isComplete())
        return false;
    entity.id = reader.intAt("id");
    entity.mediaId = reader.intAt("mediaId");
    entity.interstitialSpotId = reader.intAt("interstitialSpotId");
    entity.feverInterstitialSpotId = reader.intAt("feverInterstitialSpotId");
    entity.bannerSpotId = reader.intAt("bannerSpotId");
    entity.nativeSpotId = reader.intAt("nativeSpotId");
    return true;
}

void ImobileIdDAO::getEntityDataById(int id, ImobileIdEntity& entity) {
    const Record row = getDataById(id);
    // A missing row is logged and the entity keeps its earlier values, as it does when the row is
    // incomplete.
    if (row.empty())
        return ENGINE_ASSERT_LOG();
    covertToEntity(row, entity);
}
