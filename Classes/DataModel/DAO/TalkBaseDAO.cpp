/*
 * Reads talk rows as TalkEntity values for whichever table the derived class names. Both list
 * methods query through the base class, send the rows through convertAll, and log when nothing
 * comes back. convertAll hands covertToEntity to convertRows as the conversion of a single row.
 * One column list serves the derived classes, so their tables have to share it.
 */
#include "DataModel/DAO/TalkBaseDAO.h"

#include <engine/Log.h>

#include "DataModel/DAO/EntityList.h"
#include "DataModel/DAO/RecordReader.h"

namespace {
const __FieldName kColumns(
    "talkId, stageId, charaId, routeId, correctAnswer, albumOrder, title, description, listIcon, thumbnail, "
    "sparvo_image, rarity, earnedCount, type, stage, unlock_totalCarePoint, unlock_totalCareCount, "
    "unlock_STime, "
    "unlock_ETime, unlock_SDate, unlock_EDate, unlock_DOW, unlock_appId, ios_ver, android_ver");
}

bool TalkBaseDAO::covertToEntity(const Record& record, TalkEntity& entity) const {
    const RecordReader reader(record, kColumns, tableName.c_str());
    // An incomplete row is refused before anything is assigned.
    if (!reader.isComplete())
        return false;
    entity.talkId = reader.intAt("talkId");
    entity.stageId = reader.intAt("stageId");
    entity.charaId = reader.intAt("charaId");
    entity.routeId = reader.textAt("routeId");
    entity.correctAnswer = reader.textAt("correctAnswer");
    entity.albumOrder = reader.intAt("albumOrder");
    entity.title = reader.textAt("title");
    entity.description = reader.textAt("description");
    entity.listIcon = reader.textAt("listIcon");
    entity.thumbnail = reader.textAt("thumbnail");
    entity.sparvo_image = reader.textAt("sparvo_image");
    entity.rarity = static_cast<float>(reader.doubleAt("rarity"));
    entity.earnedCount = reader.int64At("earnedCount");
    entity.type = reader.textAt("type");
    entity.readUnlockColumns(reader);
    return true;
}

std::vector<TalkEntity> TalkBaseDAO::convertAll(const RecordList& rows) const {
    return convertRows<TalkEntity>(
        rows, [this](const Record& row, TalkEntity& entity) { return covertToEntity(row, entity); });
}

std::vector<TalkEntity> TalkBaseDAO::getAllEntityDataList() {
    auto talks = convertAll(getAllData());
    // An empty list is logged but still returned, so callers have to expect it.
    if (talks.empty())
        ENGINE_ASSERT_LOG();
    return talks;
}

std::vector<TalkEntity> TalkBaseDAO::getEntityDataById(int charaId, int stageId) {
    // The values follow the question marks, stage first and then character, the reverse of the
    // parameters. Character 3 at stage 2 selects the rows of stage 2 whose charaId is 3 or lower.
    auto talks = convertAll(getDataBySentence("\"stageId\" = ? AND \"charaId\" <= ?",
                                              {std::to_string(stageId), std::to_string(charaId)}, 0));
    if (talks.empty())
        ENGINE_ASSERT_LOG();
    return talks;
}
