/*
 * Reads rows of the story table as StoryEntity values: all of them, those of one character and
 * stage, or a single part. Each query goes through the base class, which returns the rows as text,
 * and covertToEntity turns them into typed fields. The list methods pass it to convertRows as a
 * callback; the single lookup calls it directly.
 */
#include "DataModel/DAO/StoryDAO.h"

#include <engine/Log.h>

#include "DataModel/DAO/EntityList.h"
#include "DataModel/DAO/RecordReader.h"

namespace {
const __FieldName kColumns(
    "storyId, storyType, parentStoryId, watchOrder, stageId, charaId, part, talkRouteId, albumOrder, "
    "story_num_text, title, description, unlockHint, unlock_totalCarePoint, unlock_totalCareCount, "
    "unlock_STime, "
    "unlock_ETime, unlock_SDate, unlock_EDate, unlock_DOW, unlock_appId, ios_ver, android_ver,");
}

bool StoryDAO::covertToEntity(const Record& record, StoryEntity& entity) const {
    const RecordReader reader(record, kColumns, "story");
    // The check comes before the first assignment, so a refused row leaves the entity unchanged.
    if (!reader.isComplete())
        return false;
    entity.storyId = reader.intAt("storyId");
    entity.storyType = reader.textAt("storyType");
    entity.parentStoryId = reader.intAt("parentStoryId");
    entity.watchOrder = reader.intAt("watchOrder");
    entity.stageId = reader.intAt("stageId");
    entity.charaId = reader.intAt("charaId");
    entity.part = reader.intAt("part");
    entity.talkRouteId = reader.textAt("talkRouteId");
    entity.albumOrder = static_cast<float>(reader.doubleAt("albumOrder"));
    entity.story_num_text = reader.textAt("story_num_text");
    entity.title = reader.textAt("title");
    entity.description = reader.textAt("description");
    entity.unlockHint = reader.textAt("unlockHint");
    // Fills the part inherited from CommonUnlockEntity out of the same row.
    entity.readUnlockColumns(reader);
    return true;
}

std::vector<StoryEntity> StoryDAO::getAllEntityDataList() {
    auto stories = convertRows<StoryEntity>(
        getAllData(), [this](const Record& row, StoryEntity& entity) { return covertToEntity(row, entity); });
    if (stories.empty())
        ENGINE_ASSERT_LOG();
    return stories;
}

bool StoryDAO::getEntityDataById(int charaId, int stageId, int part, StoryEntity& entity) {
    // The three numbers are bound as text; SQLite converts them for the comparison where the
    // column is declared numeric.
    const RecordList rows = getDataByCondition({{"charaId", std::to_string(charaId)},
                                                {"part", std::to_string(part)},
                                                {"stageId", std::to_string(stageId)}});
    // Should several rows match, the first one returned is used.
    return !rows.empty() && covertToEntity(rows.front(), entity);
}

std::vector<StoryEntity> StoryDAO::getEntityDataList(int charaId, int stageId) {
    return convertRows<StoryEntity>(
        getDataByCondition({{"charaId", std::to_string(charaId)}, {"stageId", std::to_string(stageId)}}),
        [this](const Record& row, StoryEntity& entity) { return covertToEntity(row, entity); });
}
