/*
 * Reads one stage row by its stageId and turns it into typed values. getEntityDataById fetches the
 * row through the base class and hands it to covertToEntity, which checks the row through
 * RecordReader before it writes any field.
 */
#include "DataModel/DAO/StageDAO.h"

#include <engine/Log.h>

#include "DataModel/DAO/RecordReader.h"

namespace {
const __FieldName kColumns(
    "stageId, unlockTotalCarePoint, talk_max, talk_interval, tv_max, item_max, item_Interval_normal, "
    "item_Interval_BG, careWordInterval_normal");
}

bool StageDAO::covertToEntity(const Record& record, StageEntity& entity) const {
    const RecordReader reader(record, kColumns, "stage");
    if (!reader.isComplete())
        return false;
    entity.stageId = reader.intAt("stageId");
    entity.unlockTotalCarePoint = reader.int64At("unlockTotalCarePoint");
    entity.talk_max = reader.intAt("talk_max");
    entity.talk_interval = reader.intAt("talk_interval");
    entity.tv_max = reader.intAt("tv_max");
    entity.item_max = reader.intAt("item_max");
    entity.item_Interval_normal = static_cast<float>(reader.doubleAt("item_Interval_normal"));
    entity.item_Interval_BG = static_cast<float>(reader.doubleAt("item_Interval_BG"));
    entity.careWordInterval_normal = reader.intAt("careWordInterval_normal");
    return true;
}

// When no row has the id, this logs and leaves the entity as the caller passed it.
void StageDAO::getEntityDataById(int stageId, StageEntity& entity) {
    const Record row = getDataById(stageId);
    if (row.empty())
        return ENGINE_ASSERT_LOG();
    covertToEntity(row, entity);
}
