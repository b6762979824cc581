// Sections: instance and start-up; saving and the records held; versions; unlock conditions;
// sharing, review, tutorial and ads; gauge and story progress; talk chances; video chances;
// room items and the item clock; album lists.
#include "Data/GameData.h"

#include <engine/Log.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <tuple>

#include "Data/AlbumData.h"
#include "Data/MainSceneItemData.h"
#include "Data/StoryData.h"
#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/ImobileIdDAO.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/ItemGradeDAO.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/SettingDAO.h"
#include "DataModel/DAO/StageDAO.h"
#include "Utils/BuildSettings.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/LocalTime.h"
#include "Utils/MasterUtil.h"
#include "Utils/RandomUtil.h"
#include "Utils/StringUtil.h"
#include "Utils/TimeUtil.h"

using BKUtils::LocalTime;
using BKUtils::MasterUtil;
using BKUtils::TimeUtil;

namespace {

// The rarity mark that makes an item a listener item; isListenerItem tests for it, and the item
// draw and the available list depend on that answer.
const char* kListenerMark = "E";

std::string decimal(long long value) {
    return std::to_string(value);
}

// The most entries a saved room list may bring: the largest stage's item_max, or the list's own
// minimum when that is larger.
std::size_t roomListBound() {
    // Starting from the minimum means an empty stage table still gives a usable bound. With
    // item_max values of 10, 0 and 25 and a smaller minimum, the result is 25.
    std::size_t bound = MainSceneItemData::kMinimumListBound;
    StageDAO* stages = StageDAO::getInstance();
    for (const Record& row : stages->getAllData()) {
        StageEntity stage;
        if (stages->covertToEntity(row, stage) && stage.item_max > 0)
            bound = std::max(bound, static_cast<std::size_t>(stage.item_max));
    }
    return bound;
}

// Whole seconds from `now` until `time`, never negative.
long secondsUntil(long time, long now) {
    return std::max(0L, static_cast<long>(std::difftime(time, now)));
}

}  // namespace

// ---- instance and start-up ----------------------------------------------------------------

namespace {
// The singleton's constructor is protected: a subclass local to this file opens it.
struct GameDataInstance : GameData {};
}  // namespace

// The subclass adds nothing, so callers get it as a plain GameData and share the one instance.
GameData* GameData::getInstance() {
    return ProcessSingleton<GameDataInstance>::get();
}

bool GameData::init() {
    SaveData::init();
    // The records are emptied before they are read, so a read that finds nothing leaves defaults
    // instead of values from an earlier load.
    playerInfo = {};
    playerDAO->getEntityData(playerInfo);
    // The bound comes from the whole stage table, since the player's own stage is not loaded until
    // further down.
    MainSceneItemData::getInstance()->parseMainSceneItemList(playerDAO->getMainViewItemsInfo(),
                                                             roomListBound());
    playerSettingInfo = {};
    playerSettingDAO->getEntityData(playerSettingInfo);
    // The player's record is the row with id 1. With another id, updatePlayerInfo refuses to save,
    // so defaults cannot replace a stored game.
    if (playerInfo.id != 1)
        engine::logAssertion(__FILE__, "init", 250);

    settingInfo = {};
    SettingDAO::getInstance()->getEntityData(settingInfo);
    stageInfo = {};
    StageDAO::getInstance()->getEntityDataById(playerInfo.stageId, stageInfo);
    charaInfo = {};
    CharaDAO::getInstance()->getEntityDataById(playerInfo.charaId, charaInfo);
    imobileIdInfo = {};
    ImobileIdDAO::getInstance()->getEntityDataById(2, imobileIdInfo);

    // Needs the player, stage and character records loaded above: it reads the tutorial state, the
    // item interval, the room limit and the draw ratio.
    onResume(TimeUtil::getNow());

    // On the first start of a different app version the review answers are cleared, in memory and
    // in the table, so canReview can hold again. Storing the version at the end makes this run
    // once per version. versionUpdated is raised only for players past the tutorial.
    if (getAppVer() != playerInfo.old_app_ver) {
        if (isTutorialFinish())
            versionUpdated = true;
        playerInfo.isReview = false;
        playerInfo.notReview = false;
        playerDAO->updateData("isReview", "0");
        playerDAO->updateData("notReview", "0");
        setOldAppVer(getAppVer());
    }
    // Depends on charaInfo and playerInfo.charaId, so it has to follow their loading.
    setUnlockCountsInGrade();
    return true;
}

// ---- saving and the records held ------------------------------------------------------------

void GameData::updatePlayerInfo() {
    // Before the record is loaded an empty room would replace the saved one.
    if (playerInfo.id != 1)
        return engine::logAssertion(__FILE__, "updatePlayerInfo", __LINE__);
    // The room list is written only after the record itself was stored. A failure of either write
    // ends up in the same result and leads to the same message.
    int result = playerDAO->updateData(playerInfo);
    if (result == SQLITE_OK)
        result = playerDAO->updateMainViewItemsInfo(
            MainSceneItemData::getInstance()->serializeMainSceneItemList());
    // A storage that refuses writes refuses them at every save: the player hears of it once a run.
    // What was stored before stays as it was.
    if (result != SQLITE_OK && !saveFailureShown) {
        saveFailureShown = true;
        NativeExt::CommonNativeBridge::showMsgBox(BuildSettings::get().saveFailedMessage.c_str(), nullptr);
    }
}

void GameData::setPlayerInfo(const PlayerEntity& player) {
    // Another id is refused because holding it would make updatePlayerInfo reject the saves that
    // follow. An accepted record replaces only the copy in memory; storing it is a separate call.
    if (player.id != 1)
        return engine::logAssertion(__FILE__, "setPlayerInfo", 717);
    playerInfo = player;
}

void GameData::setPlayerSettingInfo(const PlayerSettingEntity& setting) {
    playerSettingInfo = setting;
    // Settings are stored at once, unlike setPlayerInfo, which leaves storing to the caller.
    playerSettingDAO->updateData(setting);
}

// ---- versions ----------------------------------------------------------------------------

bool GameData::isFirstGame() const {
    for (kMasterType type :
         {kMasterTypeApp, kMasterTypeSetting, kMasterTypeWord, kMasterTypeTalk, kMasterTypeStory}) {
        // Version 0 stands for data not imported yet, and one such kind is enough to make this a
        // first game.
        if (getUserMasterVer(type) == 0)
            return true;
    }
    return false;
}

// True means the kind has to be fetched. A user version of 3 against a server version of 4 gives
// true, 4 against 4 gives false.
bool GameData::checkMaster(kMasterType type) const {
    for (int kind = kMasterTypeMaster; kind < kMasterTypeCount; ++kind) {
        // -1 marks a server version not known yet. The loop looks at all kinds, not just the one
        // asked for, so a single unknown version answers true for any of them.
        if (getServerMasterVer(static_cast<kMasterType>(kind)) == -1) {
            engine::logAssertion(__FILE__, "checkMaster", 328);
            return true;
        }
    }
    return getUserMasterVer(type) < getServerMasterVer(type);
}

void GameData::setOldAppVer(const std::string& version) {
    playerInfo.old_app_ver = version;
    playerDAO->updateData("old_app_ver", version);
}

bool GameData::getDbgMasterRead() const {
    // A missing entry counts as off.
    const auto flag = getAppSetting().find("d_masterRead");
    return flag != getAppSetting().end() && parceOnOffFlag(flag->second);
}

bool GameData::parceOnOffFlag(const std::string& value) {
    return MasterUtil::parceOnOffFlag(value);
}

bool GameData::isUnlockTargetAppVer(const std::string& version) const {
    // Text that is empty, not a number or has a major version below 1 sets no limit, so "0" and
    // "0.9.0" both pass.
    if (version.empty() || std::atoi(version.c_str()) < 1)
        return true;
    // A component the text leaves out counts as 0.
    int appMajor = 0, appMinor = 0, appPatch = 0;
    int major = 0, minor = 0, patch = 0;
    MasterUtil::parseVer(getAppVer(), &appMajor, &appMinor, &appPatch);
    MasterUtil::parseVer(version, &major, &minor, &patch);
    // Compares major, then minor, then patch as numbers: 1.10.0 satisfies 1.9.5, which a
    // comparison of the texts would get wrong.
    return std::tie(appMajor, appMinor, appPatch) >= std::tie(major, minor, patch);
}

// ---- unlock conditions -------------------------------------------------------------------

bool GameData::isUnlocked(long now, const CommonUnlockEntity& entry, bool ignoreCarePoint) const {
    // All conditions must hold. The installed-app check stands last, so its table read and its
    // questions to the host are spent only on entries that pass the rest.
    if (!isUnlockTargetAppVer(entry.android_ver))
        return false;
    // ignoreCarePoint waives this condition alone; version, care count, period, weekday and app
    // still count.
    if (!ignoreCarePoint && playerInfo.totalCarePoint < entry.unlock_totalCarePoint)
        return false;
    if (static_cast<int64_t>(playerInfo.totalCareCount) < entry.unlock_totalCareCount)
        return false;
    if (!isInLimitedPeriod(now, entry, ignoreCarePoint))
        return false;
    return isUnlockAppId(entry.unlock_appId);
}

bool GameData::isInLimitedPeriod(long now, const CommonUnlockEntity& entry, bool) const {
    // The start is inclusive and the end exclusive, so at the end moment itself the entry is
    // already closed.
    return isUnlockSDateTime(now, entry.unlock_SDate, entry.unlock_STime) &&
           isUnlockEDateTime(now, entry.unlock_EDate, entry.unlock_ETime) &&
           isUnlockDOW(now, entry.unlock_DOW);
}

bool GameData::isUnlockSDateTime(long now, const std::string& date, const std::string& time) const {
    // Only both texts being "0" lifts the limit; with one of them set, the parsing below decides.
    if (date == "0" && time == "0")
        return true;
    // Filled with today at 00:00:00 first, so whatever parseTime leaves unset means today and
    // midnight.
    std::tm start = LocalTime::brokenDown(now);
    start.tm_hour = start.tm_min = start.tm_sec = 0;
    MasterUtil::parseTime(start, date, time);
    return now >= LocalTime::toTime(start);
}

bool GameData::isUnlockEDateTime(long now, const std::string& date, const std::string& time) const {
    if (date == "0" && time == "0")
        return true;
    // The same idea as for the start, but with the last second of the day: a part left unset keeps
    // the entry open until 23:59:59. At 23:59:58 it is still open, at 23:59:59 no longer.
    std::tm end = LocalTime::brokenDown(now);
    end.tm_hour = 23;
    end.tm_min = 59;
    end.tm_sec = 59;
    MasterUtil::parseTime(end, date, time);
    return now < LocalTime::toTime(end);
}

bool GameData::isUnlockDOW(long now, const std::string& dow) const {
    // The text "0" as a whole means no weekday limit.
    if (dow.empty() || dow == "0")
        return true;
    // tm_wday counts from Sunday as 0 to Saturday as 6, and the parsed days are compared in that
    // numbering.
    const int weekday = LocalTime::brokenDown(now).tm_wday;
    const auto days = MasterUtil::parseDow(dow);
    return std::find(days.begin(), days.end(), weekday) != days.end();
}

bool GameData::isUnlockAppId(const std::string& ids) const {
    // The ids form a comma-separated list of which one installed app is enough. Empty text, or
    // text whose leading number is 0, asks for no app.
    if (ids.empty() || std::atoi(ids.c_str()) == 0)
        return true;
    const std::vector<int> wanted = BKUtils::StringUtil::split_int(ids, ",");
    if (wanted.empty())
        return true;
    for (const auto& app : sqliteDAO::getInstance(sqliteDAO::kTableApplication)->getAllData()) {
        const auto id = app.find("id");
        // This is the column's name as the table spells it; a different spelling here would skip
        // every row.
        const auto package = app.find("pacage");
        if (id == app.end() || package == app.end())
            continue;
        if (std::find(wanted.begin(), wanted.end(), std::atoi(id->second.c_str())) == wanted.end())
            continue;
        if (NativeExt::CommonNativeBridge::isInstalledApp(package->second.c_str()))
            return true;
    }
    // Also reached when no wanted id appears in the table, so an unknown app keeps the entry
    // locked.
    return false;
}

// ---- sharing, review, tutorial and ads -----------------------------------------------------

bool GameData::getDailyShareFlg() {
    const long now = TimeUtil::getNow();
    // Pulls the stamp back to the next midnight at the latest, so one lying days ahead cannot hold
    // the share back for longer.
    boundRecoveryStamps(now);
    // isDailyShared is true while the share is available, not once it is used. The chance comes
    // back lazily, on the first question after the stamp has passed, and only in memory.
    if (!playerInfo.isDailyShared &&
        static_cast<long>(std::difftime(playerInfo.dailyShareRecoverAt, now)) <= 0)
        playerInfo.isDailyShared = true;
    return playerInfo.isDailyShared;
}

void GameData::setDailyShareFlg(bool available) {
    playerInfo.isDailyShared = available;
    // Using the share today makes it available again from the coming midnight. Making it available
    // leaves the stamp as it was.
    if (!available)
        playerInfo.dailyShareRecoverAt = LocalTime::nextMidnight(TimeUtil::getNow());
}

bool GameData::canReview() const {
    // Asks only right after progress, a stage up or a story part, and not while a fever is
    // requested. The character id serves as the grade measured against reviewGrade.
    return (afterStageUp || afterStoryPart) && isTutorialFinish() && !playerInfo.isReview &&
           playerInfo.charaId >= settingInfo.reviewGrade && !feverRequested;
}

void GameData::setReviewStatus(kReviewStatus status) {
    // A status other than these two changes nothing.
    if (status == kReviewStatusReviewed) {
        playerInfo.isReview = true;
        playerDAO->updateData("isReview", "1");
    } else if (status == kReviewStatusDeclined) {
        playerInfo.notReview = true;
        playerDAO->updateData("notReview", "1");
    }
}

void GameData::setTutorialPhase(kTutorialPhase phase) {
    playerInfo.tutorialPhase = phase;
    playerDAO->updateData("tutorialPhase", decimal(phase));
}

bool GameData::canShowInterstitialAd() {
    if (!isTutorialFinish() || feverRequested || isFever)
        return false;
    const long now = TimeUtil::getNow();
    // The first chance is decided by a draw instead of the waiting time. setLastAdDisplayedAt
    // clears the flag and stamps the time even when the draw says no, so later chances count their
    // interval from here. A rate of 0.25 gives a threshold of 25.
    if (firstInterstitialChance) {
        setLastAdDisplayedAt(now);
        return BKUtils::RandomUtil::lrandPercent() <
               static_cast<int>(settingInfo.interstitial_ad_rate * 100.0f);
    }
    return now > playerInfo.lastAdDisplayedAt + settingInfo.interstitial_ad_inerval_sec;
}

void GameData::setLastAdDisplayedAt(long time) {
    playerInfo.lastAdDisplayedAt = time;
    firstInterstitialChance = false;
}

bool GameData::increaseInterstitialItemCount() {
    // A fever starts the count over, so items gathered before it do not bring an ad right after
    // it.
    if (feverRequested || isFever) {
        interstitialItemCounter = 0;
        return false;
    }
    // With an interval of 3, two calls give false, the third gives true and the count starts
    // again. With an interval of 1 or less, each call outside a fever gives true.
    if (++interstitialItemCounter < settingInfo.interstitial_ad_inerval_num)
        return false;
    interstitialItemCounter = 0;
    return true;
}

bool GameData::canStartEventFever() const {
    // 0 means no event. An event whose number equals the stored eventFeverVer has had its fever,
    // so a new number is needed to start another.
    return settingInfo.event_fever != 0 && settingInfo.event_fever != playerInfo.eventFeverVer &&
           isTutorialFinish();
}

std::vector<ItemGradeEntity> GameData::getHonorNameListByType(kHonorType type) const {
    std::vector<ItemGradeEntity> grades;
    for (const auto& grade : ItemGradeDAO::getInstance()->getAllEntityDataList(true)) {
        if (grade.type == type)
            grades.push_back(grade);
    }
    return grades;
}

// ---- gauge and story progress ----------------------------------------------------------------

float GameData::getPointGuagePercent(int64_t points) const {
    // A character without a span counts as complete rather than reaching a story with NaN.
    if (unlockCountsInGrade <= 0)
        return 100.0f;
    // 50 points on a span of 200 give 25. More points than the span stay at 100; a negative value
    // is not raised to 0.
    const float percent = static_cast<float>(points) * 100.0f / static_cast<float>(unlockCountsInGrade);
    return std::min(100.0f, percent);
}

// Parts begin at 0, 33, 66 and 100 percent, so 65 is still part 2. A negative percentage gives 0,
// meaning no part.
int GameData::getStoryPartFromGaugePercentage(int percent) {
    if (percent >= 100)
        return 4;
    if (percent >= 66)
        return 3;
    if (percent >= 33)
        return 2;
    if (percent >= 0)
        return 1;
    return 0;
}

// The reverse direction: the percentage at which a part begins. These values must match the limits
// in getStoryPartFromGaugePercentage, because clampAddPoint combines the two.
float GameData::getGaugeParcentageFromStoryPart(int part) {
    switch (part) {
        case 2:
            return 33.0f;
        case 3:
            return 66.0f;
        case 4:
            return 100.0f;
        default:
            return 0.0f;
    }
}

int GameData::storyPartOf(int64_t points) const {
    // The cast drops the fraction, so 32.9 percent is still part 1 and a part is not reached early
    // by rounding.
    return getStoryPartFromGaugePercentage(static_cast<int>(getPointGuagePercent(points)));
}

// Keeps one gain from crossing two story parts, which would pass over the story between them. A
// gain that crosses one part or none is returned unchanged.
int64_t GameData::clampAddPoint(int64_t add) const {
    const int before = storyPartOf(playerInfo.carePoint);
    const int after = storyPartOf(playerInfo.carePoint + add);
    if (after - before <= 1)
        return add;
    // Still a hundred times too large; the division by 100 follows below. With a span of 1000, 100
    // points held and 800 gained, the part would go from 1 to 3. The threshold is 66000, the gain
    // becomes 660 - 100 - 1 = 559, and the total of 659 stays in part 2.
    const float threshold =
        static_cast<float>(unlockCountsInGrade) * getGaugeParcentageFromStoryPart(before + 2);
    return static_cast<int64_t>(static_cast<double>(threshold) / 100.0 -
                                static_cast<double>(playerInfo.carePoint) - 1.0);
}

void GameData::setUnlockCountsInGrade() {
    // unlockCounts run on from character to character, so the span is the difference from the one
    // before: totals of 100 and 300 give the second character 200. The first character has no
    // predecessor and keeps its full value.
    unlockCountsInGrade = charaInfo.unlockCounts;
    if (playerInfo.charaId < 2)
        return;
    CharaEntity previous;
    CharaDAO::getInstance()->getEntityDataById(playerInfo.charaId - 1, previous);
    unlockCountsInGrade -= previous.unlockCounts;
}

// More than a question: when the reached part has no story or it was already watched, the part is
// moved up and saved here, and the answer is false. True means there is an unwatched story to
// show, with the part left for the caller to advance.
bool GameData::canNextStage() {
    if (!isTutorialFinish())
        return false;
    const int reached = storyPartOf(playerInfo.carePoint);
    if (playerInfo.part >= reached)
        return false;
    StoryEntity story;
    // Looks up the part the gauge has reached, not the one after playerInfo.part, so parts in
    // between are passed over if the two differ by more than one.
    StoryData::getInstance()->getStoryData(playerInfo.charaId, playerInfo.stageId, reached, story);
    if (story.storyId <= 0 || StoryData::getInstance()->hasWatchedRecord(story.storyId, true)) {
        playerInfo.part = reached;
        updatePlayerInfo();
        return false;
    }
    return true;
}

void GameData::setNextPart() {
    ++playerInfo.part;
    updatePlayerInfo();
}

void GameData::setNextStage(bool, long elapsedSeconds, int64_t fanCount, int64_t talkCount) {
    // At the last character nothing changes, neither the record nor the character table.
    if (playerInfo.charaId >= getFinalCharaId())
        return;
    // Uses the id plus one because charaId is still the old one here. The changes to playerInfo
    // below stay in memory until the record is saved.
    playerCharaDAO->add(playerInfo.charaId + 1, elapsedSeconds, fanCount, talkCount);
    ++playerInfo.charaId;
    playerInfo.part = 0;
    playerInfo.carePoint = 0;
    playerInfo.talkCount = 0;
    // A stamp of now, together with a count of 0, means the new character starts with no talk
    // refill pending.
    playerInfo.talkRecoverAt = TimeUtil::getNow();
    // The new character's data must be in place before the span is worked out from it.
    charaInfo = {};
    CharaDAO::getInstance()->getEntityDataById(playerInfo.charaId, charaInfo);
    setUnlockCountsInGrade();
}

int GameData::getFinalCharaId() {
    if (finalCharaId < 0) {
        // The number of characters doubles as the last id, which holds as long as ids run from 1
        // without gaps: 12 rows make 12 the final character.
        const auto count = static_cast<int>(CharaDAO::getInstance()->getAllEntityDataList().size());
        // An empty table is not cached: the characters may still be imported.
        if (count == 0)
            return -1;
        finalCharaId = count;
    }
    return finalCharaId;
}

bool GameData::isGameCleared(int nextCharaId) {
    // Needs both a full gauge and no character left: with 12 characters, a next id of 13 qualifies
    // and 12 does not.
    return storyPartOf(playerInfo.carePoint) == 4 && getFinalCharaId() < nextCharaId;
}

// ---- talk chances ----------------------------------------------------------------------------

void GameData::boundRecoveryStamps(long now) {
    // Without an interval the talk stamp does not count down, and nothing bounds it.
    if (stageInfo.talk_interval > 0) {
        // The latest believable stamp is one interval more than using all talks would take: a
        // talk_max of 5 at 600 seconds allows 3600 seconds from now. A stamp beyond that, such as
        // one made while the clock ran ahead, is cut back to it.
        const long latest = now + (std::max(0, stageInfo.talk_max) + 1L) * stageInfo.talk_interval;
        playerInfo.talkRecoverAt = std::min(playerInfo.talkRecoverAt, latest);
    }
    // Video and share chances come back at midnight, so a later stamp cannot be right.
    const long midnight = LocalTime::nextMidnight(now);
    playerInfo.tvRecoverAt = std::min(playerInfo.tvRecoverAt, midnight);
    playerInfo.dailyShareRecoverAt = std::min(playerInfo.dailyShareRecoverAt, midnight);
}

long GameData::getTalkCountRecoverTimeLeft(long now) {
    boundRecoveryStamps(now);
    // This is the time until all talks are back, not until the next one.
    return secondsUntil(playerInfo.talkRecoverAt, now);
}

int GameData::getTalkRemainCount() {
    // The used count is worked out again from the time left, so talks come back one by one without
    // a timer. With an interval of 600 and 1250 seconds left, 1250 / 600 + 1 makes 3 used, as the
    // interval under way still counts.
    const long left = getTalkCountRecoverTimeLeft(TimeUtil::getNow());
    if (left > 0) {
        engine::logDebug("完全回復まであと%ld秒", left);
        // Without an interval there is nothing to count back from: the used count stands.
        if (stageInfo.talk_interval > 0)
            playerInfo.talkCount = static_cast<int>(left / stageInfo.talk_interval + 1);
    } else if (playerInfo.talkCount > 0) {
        resetTalkCount();
    }
    // The lower bound matters when the used count exceeds the current stage's maximum.
    return std::max(0, stageInfo.talk_max - playerInfo.talkCount);
}

void GameData::decreaseTalkCount() {
    // The count stops at the maximum, though the recovery stamp is still pushed on by the call
    // below.
    playerInfo.talkCount = std::min(playerInfo.talkCount + 1, stageInfo.talk_max);
    playerDAO->updateData("talkCount", decimal(playerInfo.talkCount));
    addTalkCountRecoverTime();
}

void GameData::addTalkCountRecoverTime() {
    const long now = TimeUtil::getNow();
    boundRecoveryStamps(now);
    // Intervals queue up behind each other. At time 1000 with an interval of 600, a stamp of 1300
    // becomes 1900, while one already past, such as 400, becomes 1600.
    playerInfo.talkRecoverAt = std::max(now, playerInfo.talkRecoverAt) + stageInfo.talk_interval;
    playerDAO->updateData("talkRecoverAt", decimal(playerInfo.talkRecoverAt));
}

// Changes the held record only, unlike decreaseTalkCount, which also writes its columns.
void GameData::resetTalkCount() {
    playerInfo.talkCount = 0;
    playerInfo.talkRecoverAt = TimeUtil::getNow();
}

void GameData::saveTalkHistory(int talkId) {
    playerTalkDAO->add(talkId);
}

int GameData::getPlayerTalkCount(int talkId) {
    return playerTalkDAO->getTalkCount(talkId);
}

int GameData::getPlayerTotalTalkCount() {
    return playerTalkDAO->getTotalTalkCount();
}

// ---- video chances -----------------------------------------------------------------------------

long GameData::getTvCountRecoverTimeLeft(long now) {
    boundRecoveryStamps(now);
    return secondsUntil(playerInfo.tvRecoverAt, now);
}

int GameData::getTvRemainCount() {
    // Video chances all come back together once the stamp has passed; there is no partial refill
    // as with talks.
    if (getTvCountRecoverTimeLeft(TimeUtil::getNow()) == 0 && playerInfo.tvCount > 0)
        resetTvCount();
    return std::max(0, stageInfo.tv_max - playerInfo.tvCount);
}

void GameData::decreaseTvCount() {
    // The count has to change first, because setTvRecoverTime looks at it to choose the stamp.
    playerInfo.tvCount = std::min(playerInfo.tvCount + 1, stageInfo.tv_max);
    setTvRecoverTime();
}

void GameData::resetTvCount() {
    playerInfo.tvCount = 0;
    setTvRecoverTime();
}

void GameData::setTvRecoverTime() {
    const long now = TimeUtil::getNow();
    // With nothing used the stamp is now, so no time is left; otherwise it is the next midnight,
    // however many chances were used.
    playerInfo.tvRecoverAt = playerInfo.tvCount > 0 ? LocalTime::nextMidnight(now) : now;
}

// ---- room items and the item clock ---------------------------------------------------------

bool GameData::canAddMainSceneItem() const {
    const int count = MainSceneItemData::getInstance()->getMainSceneItemNum();
    engine::logDebug("getMainSceneItemNum: %d", count);
    engine::logDebug("getStageInfo().item_max: %d", stageInfo.item_max);
    // The room is full at item_max exactly, so 9 of 10 still leaves a place and 10 of 10 does not.
    return count < stageInfo.item_max;
}

int GameData::getItemInterval(bool background) const {
    return static_cast<int>(background ? stageInfo.item_Interval_BG : stageInfo.item_Interval_normal);
}

void GameData::setAddNextItemTime(long time) {
    // Plain seconds: a local-time round trip would be ambiguous inside the repeated hour of autumn.
    playerInfo.nextAddItemTime = time + getItemInterval(false);
}

void GameData::resumeAddNextItem() {
    // 0 means the item clock is not running. A clock already running is left alone, so repeated
    // calls do not put the next item off.
    if (playerInfo.nextAddItemTime == 0)
        setAddNextItemTime(TimeUtil::getNow());
}

// Adds the items that have come due since nextAddItemTime and says whether there were any. The
// early exits leave the clock untouched; past them it is restarted from now.
bool GameData::addNextItem(long now, bool background) {
    if (!isTutorialFinish())
        return false;
    if (playerInfo.nextAddItemTime == 0) {
        engine::logDebug("nextAddItemTime");
        return false;
    }
    double elapsed = std::difftime(now, playerInfo.nextAddItemTime);
    if (elapsed < 0) {
        engine::logDebug("elapsedTime < 0: %f", elapsed);
        return false;
    }
    bool added = false;
    if (!canAddMainSceneItem()) {
        engine::logDebug("Can'g AddMainSceneItem");
    } else {
        // In the background case the list is rebuilt once before the loop, so all items of this
        // call come from the same list. Otherwise the list already held is used.
        const std::vector<ItemEntity> candidates = getAvailableItemEntityList(background);
        const int interval = getItemInterval(background);
        // One item is due at the stamp itself and one more for each full interval since. With 130
        // seconds passed and an interval of 60, the loop runs at 130, 70 and 10 and adds three
        // items.
        while (elapsed >= 0) {
            ItemEntity chosen;
            // Stays -1 when the draw finds nothing, as with an empty list.
            chosen.itemId = -1;
            getNextItemEntity(candidates, chosen);
            MainSceneItemDTO item;
            item.tag = -1;
            item.type = MainSceneItemData::kTypeItem;
            item.itemId = chosen.itemId;
            MainSceneItemData::getInstance()->addMainSceneItem(item);
            added = true;
            // Checked again after each item, so a long absence fills the room at most to its limit
            // and the rest is dropped.
            if (!canAddMainSceneItem())
                break;
            elapsed -= interval;
        }
    }
    // Counts from now rather than from the old stamp, also with a full room, so no backlog builds
    // up.
    setAddNextItemTime(now);
    return added;
}

void GameData::onResume(long now) {
    if (!isTutorialFinish())
        return;
    // Items due while away are added first, because the restart below overwrites the time they are
    // counted from. A stamp of 0 has nothing to catch up on and just starts the clock.
    if (playerInfo.nextAddItemTime > 0)
        addNextItem(now, true);
    setAddNextItemTime(now);
}

const std::vector<ItemEntity>& GameData::getAvailableItemEntityList(bool refresh) {
    if (refresh)
        updateAvailableItemEntityList();
    // Refers to the held list itself, so its contents change with the next refresh. Take a copy to
    // keep them.
    return availableItems;
}

void GameData::updateAvailableItemEntityList() {
    getAvailableItemEntityList(playerInfo.stageId, playerInfo.charaId, availableItems, true);
}

void GameData::getAvailableItemEntityList(int, int charaId, std::vector<ItemEntity>& out, bool onlyUnlocked) {
    const long now = TimeUtil::getNow();
    std::vector<ItemEntity> items;
    for (const auto& item : ItemDAO::getInstance()->getAllEntityDataList(true)) {
        // A character's own item carries the same id as the character. That item and all listener
        // items are candidates; other characters' items are left out.
        if (item.itemId != charaId && !isListenerItem(item))
            continue;
        // Passes false so that the care point total counts here too.
        if (onlyUnlocked && !isUnlocked(now, item, false))
            continue;
        items.push_back(item);
    }
    // The list is built aside and swapped in whole, so whatever the caller's list held before is
    // gone.
    out.swap(items);
}

void GameData::getNextItemEntity(const std::vector<ItemEntity>& list, ItemEntity& out) const {
    if (list.empty())
        return;
    // Rates are summed per group, because the two groups split 100 percent between them and an
    // item's rate only weighs against others of its own group.
    double listenerSum = 0, ownSum = 0;
    for (const auto& item : list)
        (isListenerItem(item) ? listenerSum : ownSum) += item.baseRate;
    const double listenerShare = charaInfo.listenerEventRatio;
    // A group whose rates sum to 0 draws nothing rather than poisoning the walk with NaN.
    auto weightOf = [&](const ItemEntity& item) {
        // Without listener items the character's own items share the full 100 instead of what
        // listenerShare would leave them.
        if (listenerSum <= 0)
            return ownSum > 0 ? item.baseRate * 100.0 / ownSum : 0.0;
        if (isListenerItem(item))
            return item.baseRate * listenerShare / listenerSum;
        // With listener items alone, the weights add up to listenerShare, so a higher draw runs
        // off the end of the list and leaves out as it was.
        return ownSum > 0 ? item.baseRate * (100.0 - listenerShare) / ownSum : 0.0;
    };
    // Shares such as 100 / 12 sum to a hair under 100: r = 100 must still reach the last item.
    constexpr double kRoundingSlack = 1e-9;
    // The draw walks down the list, taking off each weight until nothing is left. With a listener
    // share of 20, listener rates of 1 and 3 and one own item, the weights are 5, 15 and 80. A
    // draw of 12 leaves 7 after the first and -8 after the second, so the second is chosen.
    double rest = BKUtils::RandomUtil::drawPercent();
    for (const auto& item : list) {
        const double weight = weightOf(item);
        // Without weight an item is never drawn, also not by r = 0, which would stop at it.
        if (!(weight > 0))
            continue;
        rest -= weight;
        if (rest > kRoundingSlack)
            continue;
        // The chosen item is read again by id into out; an id of 0 or less ends the draw with out
        // unchanged.
        if (item.itemId > 0)
            getItemEntityById(item.itemId, out);
        return;
    }
}

void GameData::getItemEntityById(int itemId, ItemEntity& out) const {
    ItemDAO::getInstance()->getEntityDataById(itemId, out, true);
}

bool GameData::isListenerItem(const ItemEntity& item) {
    return MasterUtil::isSpecialType(item.rarity, kListenerMark);
}

void GameData::saveRemovedItemHistory(int itemId) {
    // Recorded when an item is removed from the room. getListenerAppearanceCount reads its number
    // from this same table.
    playerItemDAO->add(itemId);
}

int GameData::getListenerAppearanceCount(int itemId) {
    return playerItemDAO->getCount(itemId);
}

// ---- album lists ------------------------------------------------------------------------------

std::vector<AlbumStoryDTO> GameData::getAlbumStoryData() {
    return AlbumData::storyList();
}

std::vector<AlbumHistoryDTO> GameData::getAlbumHistoryData() {
    return AlbumData::historyList();
}

std::vector<AlbumItemDTO> GameData::getAlbumItemData() {
    // The moment matters here, unlike for the other two lists: items not yet collected are listed
    // only during their limited period.
    return AlbumData::itemList(TimeUtil::getNow());
}
