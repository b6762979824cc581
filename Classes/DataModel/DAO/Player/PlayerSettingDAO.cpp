/*
 * Stores the player's switches as 0 or 1 in a single row with id 1. createTable has to run before
 * the reads and writes, since it puts that row in place; getEntityData then fills an entity from
 * it and updateData writes all five switches back.
 */
#include "DataModel/DAO/Player/PlayerSettingDAO.h"

#include <engine/Log.h>

#include "DataModel/DAO/RecordReader.h"

namespace {
// An empty name after the last comma would do no harm, as RecordReader passes over empty names.
const __FieldName kColumns("id, bgm, se, voice, noticeTalkCout, noticeTvCount,");
const char* kSwitch = "INTEGER NOT NULL DEFAULT 1";
}  // namespace

void PlayerSettingDAO::initParam() {
    initParam("playerSetting",
              {{"id", "bgm", "se", "voice", "noticeTalkCout", "noticeTvCount"},
               {"INTEGER PRIMARY KEY NOT NULL", kSwitch, kSwitch, kSwitch, kSwitch, kSwitch}});
}

int PlayerSettingDAO::createTable() {
    const int result = sqliteDAO::createTable();
    // Inserting only into an empty table keeps the player's choices on later launches. The row
    // names nothing but its id, so every switch starts at the column default of 1.
    if (result == 0 && countAlldata() == 0)
        insertDataBySentence({"id"}, {"1"});
    return result;
}

void PlayerSettingDAO::getEntityData(PlayerSettingEntity& entity) {
    const Record row = getDataById(1);
    if (row.empty())
        return engine::logAssertion(__FILE__, "getEntityData", 116);
    const RecordReader reader(row, kColumns, "playerSetting");
    // Checked before the first assignment, so a row lacking a column leaves the entity as the
    // caller passed it.
    if (!reader.isComplete())
        return;
    entity.id = 1;
    entity.bgm = reader.boolAt("bgm");
    entity.se = reader.boolAt("se");
    entity.voice = reader.boolAt("voice");
    entity.noticeTalkCout = reader.boolAt("noticeTalkCout");
    entity.noticeTvCount = reader.boolAt("noticeTvCount");
}

void PlayerSettingDAO::updateData(const PlayerSettingEntity& entity) {
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    updateBySentence({{"bgm", flag(entity.bgm)},
                      {"se", flag(entity.se)},
                      {"voice", flag(entity.voice)},
                      {"noticeTalkCout", flag(entity.noticeTalkCout)},
                      {"noticeTvCount", flag(entity.noticeTvCount)}},
                     {{"id", "1"}});
}
