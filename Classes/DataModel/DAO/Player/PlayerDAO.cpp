/*
 * Stores the player's state in a single row, id 1, of the player table. The constructor describes
 * the columns through initParam, createTable inserts the row when the table is empty, and the
 * reads and writes here address id 1. getEntityData loads the row into a PlayerEntity, and
 * updateData writes most of it back or changes one column. The mainSceneItems text travels outside
 * the entity, through getMainViewItemsInfo and updateMainViewItemsInfo.
 */
#include "DataModel/DAO/Player/PlayerDAO.h"

#include <engine/Clock.h>
#include <engine/Log.h>
#include <sqlite3.h>

#include "DataModel/DAO/RecordReader.h"

namespace {

// mainSceneItems is listed although getEntityData doesn't copy it. The order isn't that of the
// table: eventFeverVer comes before isReview here and last in initParam.
const __FieldName kColumns(
    "id, charaId, nextCharaId, stageId, part, nextAddItemTime, carePoint, totalCarePoint, lastRank, "
    "talkCount, "
    "tvCount, tvTotalCount, careCount, totalCareCount, app_ver, old_app_ver, firstPlayedAt, lastPlayedAt, "
    "tutorialPhase, foxFlg, talkRecoverAt, tvRecoverAt, lastAdDisplayedAt, isDailyShared, "
    "dailyShareRecoverAt, "
    "eventFeverVer, isReview, notReview, mainSceneItems,");

// Takes the entity's ints, longs and bools through one widening conversion; text(true) gives 1.
std::string text(long long value) {
    return std::to_string(value);
}

}  // namespace

PlayerDAO::PlayerDAO() {
    // Inside a constructor this runs PlayerDAO's own version, even if a derived class overrides
    // it.
    initParam();
}

// Describes the table as two parallel lists of 29 entries, paired by position. A name added
// without its type at the same place would shift the types after it. A column that the entity
// carries also needs an entry in kColumns, a read in getEntityData and, if it is saved with the
// entity, a line in updateData.
void PlayerDAO::initParam() {
    // Launch runs before the boot scene corrects the clock, so the device time is the corrected
    // time here. A row inserted or a column added in this run starts at the launch time.
    const std::string now = "INTEGER DEFAULT " + std::to_string(static_cast<long long>(engine::deviceTime()));
    // createTable inserts nothing but the id, so these defaults are the starting state: 0 for
    // carePoint, for example, and an empty text for app_ver.
    const std::string integer0 = "INTEGER NOT NULL DEFAULT 0";
    // Used for charaId, stageId and isDailyShared, so a new row begins at character 1 and stage 1
    // with the share flag set.
    const std::string integer1 = "INTEGER NOT NULL DEFAULT 1";
    const std::string emptyText = "TEXT NOT NULL DEFAULT ''";
    // Table order: eventFeverVer came last, after the record's own order.
    initParam("player", {{"id",
                          "charaId",
                          "nextCharaId",
                          "stageId",
                          "part",
                          "nextAddItemTime",
                          "carePoint",
                          "totalCarePoint",
                          "lastRank",
                          "talkCount",
                          "tvCount",
                          "tvTotalCount",
                          "careCount",
                          "totalCareCount",
                          "app_ver",
                          "old_app_ver",
                          "firstPlayedAt",
                          "lastPlayedAt",
                          "tutorialPhase",
                          "foxFlg",
                          "talkRecoverAt",
                          "tvRecoverAt",
                          "lastAdDisplayedAt",
                          "isDailyShared",
                          "dailyShareRecoverAt",
                          "isReview",
                          "notReview",
                          "mainSceneItems",
                          "eventFeverVer"},
                         {"INTEGER PRIMARY KEY NOT NULL",
                          integer1,
                          integer0,
                          integer1,
                          integer0,
                          integer0,
                          integer0,
                          integer0,
                          integer0,
                          integer0,
                          integer0,
                          integer0,
                          integer0,
                          integer0,
                          emptyText,
                          emptyText,
                          now,
                          now,
                          integer0,
                          integer0,
                          now,
                          now,
                          now,
                          integer1,
                          now,
                          integer0,
                          integer0,
                          emptyText,
                          integer0}});
}

int PlayerDAO::createTable() {
    const int result = sqliteDAO::createTable();
    // The count keeps later launches from inserting id 1 again. The return value reports the table
    // creation, not this insert.
    if (result == 0 && countAlldata() == 0)
        insertDataBySentence({"id"}, {"1"});
    return result;
}

// Fills entity from row 1; when the row is missing or incomplete, the fields keep the values the
// caller passed in.
void PlayerDAO::getEntityData(PlayerEntity& entity) {
    const Record row = getDataById(1);
    if (row.empty())
        return engine::logAssertion(__FILE__, "getEntityData", 172);
    const RecordReader reader(row, kColumns, "player");
    if (!reader.isComplete())
        return;
    entity.id = reader.intAt("id");
    entity.charaId = reader.intAt("charaId");
    entity.nextCharaId = reader.intAt("nextCharaId");
    entity.stageId = reader.intAt("stageId");
    entity.part = reader.intAt("part");
    // The times are read at 64 bits and cast to long, whose width depends on the platform.
    entity.nextAddItemTime = static_cast<long>(reader.int64At("nextAddItemTime"));
    entity.carePoint = reader.int64At("carePoint");
    entity.totalCarePoint = reader.int64At("totalCarePoint");
    entity.lastRank = reader.intAt("lastRank");
    entity.talkCount = reader.intAt("talkCount");
    entity.tvCount = reader.intAt("tvCount");
    entity.tvTotalCount = reader.intAt("tvTotalCount");
    entity.careCount = reader.intAt("careCount");
    entity.totalCareCount = reader.intAt("totalCareCount");
    entity.app_ver = reader.textAt("app_ver");
    entity.old_app_ver = reader.textAt("old_app_ver");
    entity.firstPlayedAt = static_cast<long>(reader.int64At("firstPlayedAt"));
    entity.lastPlayedAt = static_cast<long>(reader.int64At("lastPlayedAt"));
    entity.tutorialPhase = reader.intAt("tutorialPhase");
    entity.foxFlg = reader.boolAt("foxFlg");
    entity.talkRecoverAt = static_cast<long>(reader.int64At("talkRecoverAt"));
    entity.tvRecoverAt = static_cast<long>(reader.int64At("tvRecoverAt"));
    entity.lastAdDisplayedAt = static_cast<long>(reader.int64At("lastAdDisplayedAt"));
    entity.isDailyShared = reader.boolAt("isDailyShared");
    entity.dailyShareRecoverAt = static_cast<long>(reader.int64At("dailyShareRecoverAt"));
    entity.eventFeverVer = reader.intAt("eventFeverVer");
    entity.isReview = reader.boolAt("isReview");
    entity.notReview = reader.boolAt("notReview");
}

// Writes one column of row 1 and leaves the others alone; a number has to be passed as its decimal
// text.
int PlayerDAO::updateData(const std::string& column, const std::string& value) {
    return updateBySentence({{column, value}}, {{"id", "1"}});
}

// Six columns are left as they are: id, app_ver, old_app_ver, tutorialPhase, foxFlg and
// mainSceneItems. Apart from the id, these are written through the single-column overload.
int PlayerDAO::updateData(const PlayerEntity& entity) {
    // The update below addresses id 1 whatever the entity holds, so an entity with another id is
    // refused before it can overwrite the player's row.
    if (entity.id != 1) {
        engine::logAssertion(__FILE__, "updateData", 215);
        return SQLITE_MISUSE;
    }
    // part, careCount and totalCareCount have no writer of their own: without them here the
    // removal counts and the story part would fall back at every launch.
    return updateBySentence({{"charaId", text(entity.charaId)},
                             {"nextCharaId", text(entity.nextCharaId)},
                             {"stageId", text(entity.stageId)},
                             {"part", text(entity.part)},
                             {"nextAddItemTime", text(entity.nextAddItemTime)},
                             {"carePoint", text(entity.carePoint)},
                             {"totalCarePoint", text(entity.totalCarePoint)},
                             {"lastRank", text(entity.lastRank)},
                             {"talkCount", text(entity.talkCount)},
                             {"tvCount", text(entity.tvCount)},
                             {"tvTotalCount", text(entity.tvTotalCount)},
                             {"careCount", text(entity.careCount)},
                             {"totalCareCount", text(entity.totalCareCount)},
                             {"firstPlayedAt", text(entity.firstPlayedAt)},
                             {"lastPlayedAt", text(entity.lastPlayedAt)},
                             {"talkRecoverAt", text(entity.talkRecoverAt)},
                             {"tvRecoverAt", text(entity.tvRecoverAt)},
                             {"lastAdDisplayedAt", text(entity.lastAdDisplayedAt)},
                             {"isDailyShared", text(entity.isDailyShared)},
                             {"dailyShareRecoverAt", text(entity.dailyShareRecoverAt)},
                             {"eventFeverVer", text(entity.eventFeverVer)},
                             {"isReview", text(entity.isReview)},
                             {"notReview", text(entity.notReview)}},
                            {{"id", "1"}});
}

// Returns the text as stored; a freshly inserted row gives the column's default, an empty text.
std::string PlayerDAO::getMainViewItemsInfo() {
    return getOneDataById(1, "mainSceneItems");
}

// Replaces the whole text, so the caller passes the complete contents and not a change to them.
// Saving a PlayerEntity doesn't touch this column and so can't undo the update.
int PlayerDAO::updateMainViewItemsInfo(const std::string& items) {
    return updateData("mainSceneItems", items);
}
