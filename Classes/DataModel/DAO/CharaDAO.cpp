/*
 * Reads character rows from the chara table and turns them into CharaEntity values. Both lookups
 * go through covertToEntity, which lets RecordReader check the row before any field is copied by
 * column name. The single lookup fills the caller's entity, while the full list keeps the rows
 * that convert, in row order.
 */
#include "DataModel/DAO/CharaDAO.h"

#include <engine/Log.h>

#include "DataModel/DAO/EntityList.h"
#include "DataModel/DAO/RecordReader.h"

namespace {
// Each column read below is named here in the same spelling; a new field needs both an entry here
// and a read in covertToEntity.
const __FieldName kColumns(
    "charaId, unlockCounts, folder_name, skill_name, action_repeat_times, csb_back_of_gimmick, "
    "csb_front_of_gimmick, "
    "album_initial_display_frame_offset, image_talkBG, tap_se, landing_se, albumOrder, eventRatio, "
    "listenerEventRatio, image_historyBG, thumbnail_history");
}

bool CharaDAO::covertToEntity(const Record& record, CharaEntity& entity) const {
    const RecordReader reader(record, kColumns, "chara");
    if (!reader.isComplete())
        return false;
    entity.charaId = reader.intAt("charaId");
    entity.unlockCounts = reader.intAt("unlockCounts");
    entity.folder_name = reader.textAt("folder_name");
    entity.skill_name = reader.textAt("skill_name");
    entity.action_repeat_times = reader.intAt("action_repeat_times");
    entity.csb_back_of_gimmick = reader.textAt("csb_back_of_gimmick");
    entity.csb_front_of_gimmick = reader.textAt("csb_front_of_gimmick");
    entity.album_initial_display_frame_offset = reader.textAt("album_initial_display_frame_offset");
    entity.image_talkBG = reader.textAt("image_talkBG");
    entity.tap_se = reader.textAt("tap_se");
    entity.landing_se = reader.textAt("landing_se");
    entity.albumOrder = reader.intAt("albumOrder");
    entity.eventRatio = static_cast<float>(reader.doubleAt("eventRatio"));
    entity.listenerEventRatio = static_cast<float>(reader.doubleAt("listenerEventRatio"));
    entity.image_historyBG = reader.textAt("image_historyBG");
    entity.thumbnail_history = reader.textAt("thumbnail_history");
    return true;
}

// With no row for charaId, or an incomplete one, entity keeps the values the caller passed in.
void CharaDAO::getEntityDataById(int charaId, CharaEntity& entity) {
    const Record row = getDataById(charaId);
    if (row.empty())
        return ENGINE_ASSERT_LOG();
    covertToEntity(row, entity);
}

std::vector<CharaEntity> CharaDAO::getAllEntityDataList() {
    auto list = convertRows<CharaEntity>(
        getAllData(), [this](const Record& row, CharaEntity& entity) { return covertToEntity(row, entity); });
    // Reached when there are no rows or none of them converted; the caller still gets the empty
    // list.
    if (list.empty())
        ENGINE_ASSERT_LOG();
    return list;
}
