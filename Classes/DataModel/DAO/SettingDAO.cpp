/*
 * Loads the game's tuning values from the setting table. getEntityData fetches the row with id 1
 * and hands it to covertToEntity, which fills the entity only when every listed column is present.
 */
#include "DataModel/DAO/SettingDAO.h"

#include <engine/Log.h>

#include "DataModel/DAO/RecordReader.h"

namespace {
// The adjacent literals join into one string, so each piece but the last has to end with its
// comma. A column read below but absent from this list would escape the completeness check and
// quietly read as 0.
const __FieldName kColumns(
    "settingId, fever_time, fever_carePointRate, fever_itemInterval, event_fever, interstitial_ad_rate, "
    "interstitial_ad_rate_talk, interstitial_ad_rate_fever, interstitial_ad_inerval_sec, "
    "interstitial_ad_inerval_num, volume_bgm, volume_se, volume_voice, enable_wall, infeed_wait_time, "
    "infeed_interval, reviewGrade");
}

bool SettingDAO::covertToEntity(const Record& record, SettingEntity& entity) const {
    const RecordReader reader(record, kColumns, "setting");
    if (!reader.isComplete())
        return false;
    entity.settingId = reader.intAt("settingId");
    entity.fever_time = reader.intAt("fever_time");
    entity.fever_carePointRate = static_cast<float>(reader.doubleAt("fever_carePointRate"));
    entity.fever_itemInterval = static_cast<float>(reader.doubleAt("fever_itemInterval"));
    entity.event_fever = reader.intAt("event_fever");
    // Read as a decimal because it is a fraction: intAt would cut "0.3" to 0. The two rates after
    // it are whole percentages.
    entity.interstitial_ad_rate = static_cast<float>(reader.doubleAt("interstitial_ad_rate"));
    entity.interstitial_ad_rate_talk = reader.intAt("interstitial_ad_rate_talk");
    entity.interstitial_ad_rate_fever = reader.intAt("interstitial_ad_rate_fever");
    entity.interstitial_ad_inerval_sec = reader.intAt("interstitial_ad_inerval_sec");
    entity.interstitial_ad_inerval_num = reader.intAt("interstitial_ad_inerval_num");
    entity.volume_bgm = static_cast<float>(reader.doubleAt("volume_bgm"));
    entity.volume_se = static_cast<float>(reader.doubleAt("volume_se"));
    entity.volume_voice = static_cast<float>(reader.doubleAt("volume_voice"));
    entity.enable_wall = reader.boolAt("enable_wall");
    entity.infeed_wait_time = reader.intAt("infeed_wait_time");
    entity.infeed_interval = reader.intAt("infeed_interval");
    entity.reviewGrade = reader.intAt("reviewGrade");
    return true;
}

void SettingDAO::getEntityData(SettingEntity& entity) {
    const Record row = getDataById(1);
    // Without the row the entity keeps whatever the caller put in it.
    if (row.empty())
        return ENGINE_ASSERT_LOG();
    // An incomplete row is logged by the reader and likewise changes nothing, so callers see their
    // own values or a full set.
    covertToEntity(row, entity);
}
