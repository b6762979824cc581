/*
 * Keeps one row of progress per character in the playerChara table. The constructor describes the
 * table to sqliteDAO through initParam, and createTable then adds the row of character 1. Later
 * rows come in through add, and getAllEntityDataList reads them back as entities.
 */
#include "DataModel/DAO/Player/PlayerCharaDAO.h"

#include <engine/Log.h>

#include "DataModel/DAO/EntityList.h"
#include "DataModel/DAO/RecordReader.h"

namespace {
const __FieldName kColumns("charaId, elapsedTime, fanCount, talkCount,");
const char* kCount = "INTEGER NOT NULL DEFAULT 0";
}  // namespace

void PlayerCharaDAO::initParam() {
    // Names and types pair up by position, so a new column goes at the same place in both lists.
    initParam("playerChara", {{"charaId", "elapsedTime", "fanCount", "talkCount"},
                              {"INTEGER PRIMARY KEY NOT NULL", kCount, kCount, kCount}});
}

int PlayerCharaDAO::createTable() {
    const int result = sqliteDAO::createTable();
    // Runs at each successful call; add returns early when the row exists, so stored progress
    // isn't reset to 0.
    if (result == 0)
        add(1, 0, 0, 0);
    return result;
}

void PlayerCharaDAO::add(int charaId, long elapsedTime, int64_t fanCount, int64_t talkCount) {
    if (hasRecord(charaId))
        return;
    insertDataBySentence({"charaId", "elapsedTime", "fanCount", "talkCount"},
                         {std::to_string(charaId), std::to_string(elapsedTime), std::to_string(fanCount),
                          std::to_string(talkCount)});
}

bool PlayerCharaDAO::hasRecord(int charaId) {
    return !getDataById(charaId).empty();
}

std::vector<PlayerCharaEntity> PlayerCharaDAO::getAllEntityDataList() {
    auto charas =
        convertRows<PlayerCharaEntity>(getAllData(), [](const Record& row, PlayerCharaEntity& entity) {
            const RecordReader reader(row, kColumns, "playerChara");
            if (!reader.isComplete())
                return false;
            entity.charaId = reader.intAt("charaId");
            // Read at 64 bits, then cast to long, whose width depends on the platform.
            entity.elapsedTime = static_cast<long>(reader.int64At("elapsedTime"));
            entity.fanCount = reader.int64At("fanCount");
            entity.talkCount = reader.int64At("talkCount");
            return true;
        });
    if (charas.empty())
        ENGINE_ASSERT_LOG();
    return charas;
}
