#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Data/AlbumHistoryDTO.h"
#include "Data/AlbumItemDTO.h"
#include "Data/AlbumStoryDTO.h"
#include "Data/SaveData.h"
#include "DataModel/DAO/CharaEntity.h"
#include "DataModel/DAO/CommonUnlockEntity.h"
#include "DataModel/DAO/ImobileIdEntity.h"
#include "DataModel/DAO/ItemEntity.h"
#include "DataModel/DAO/ItemGradeEntity.h"
#include "DataModel/DAO/Player/PlayerEntity.h"
#include "DataModel/DAO/Player/PlayerSettingEntity.h"
#include "DataModel/DAO/SettingEntity.h"
#include "DataModel/DAO/StageEntity.h"

// The one in-memory owner of the player's progress and of the master rows the running game
// consults constantly, with the rules of the idle economy. Scenes hand events to each other
// across scene changes through its public flags, which live in memory only.
class GameData : public SaveData {
public:
    enum kTutorialPhase : int {
        kTutorialPhaseItem = 0,
        kTutorialPhaseTalk = 1,
        kTutorialPhaseMood = 2,
        kTutorialPhaseQuizFinished = 5,
        kTutorialPhaseAllCleared = 6,
    };
    enum kReviewStatus : int { kReviewStatusReviewed = 0, kReviewStatusDeclined = 1 };
    enum kHonorType : int { kHonorTypeItem = 0, kHonorTypeTalk = 1 };

    static GameData* getInstance();

    // ---- life cycle ----
    bool init() override;
    virtual bool getReady() const { return ready; }
    virtual void setReady(bool value) { ready = value; }
    virtual long getLastInfeedDisplayedAt() const { return lastInfeedDisplayedAt; }
    virtual void setLastInfeedDisplayedAt(long time) { lastInfeedDisplayedAt = time; }
    virtual const std::string& getScreen() const { return screen; }
    virtual void setScreen(const std::string& name) { screen = name; }
    virtual void updateAvailableItemEntityList();
    // The items of the character and the listener items, in table order; with `onlyUnlocked` only
    // those unlocked now. The stage is not consulted.
    virtual void getAvailableItemEntityList(int stageId, int charaId, std::vector<ItemEntity>& out,
                                            bool onlyUnlocked);

    void onResume(long now);
    void updatePlayerInfo();
    void backgroundSaveData() { updatePlayerInfo(); }

    const PlayerEntity& getPlayerInfo() const { return playerInfo; }
    void setPlayerInfo(const PlayerEntity& player);
    void setLastPlayedAt(long time) { playerInfo.lastPlayedAt = time; }
    const PlayerSettingEntity& getPlayerSettingInfo() const { return playerSettingInfo; }
    void setPlayerSettingInfo(const PlayerSettingEntity& setting);
    const SettingEntity& getSettingInfo() const { return settingInfo; }
    const StageEntity& getStageInfo() const { return stageInfo; }
    const CharaEntity& getCharaInfo() const { return charaInfo; }
    const ImobileIdEntity& getImobileIdInfo() const { return imobileIdInfo; }

    // ---- master and app versions ----
    bool isFirstGame() const;
    bool checkMaster(kMasterType type) const;
    const std::string& getAppVer() const { return getAppVersion(); }
    const std::string& getOldAppVer() const { return playerInfo.old_app_ver; }
    void setOldAppVer(const std::string& version);
    bool getDbgMasterRead() const;
    static bool parceOnOffFlag(const std::string& value);
    bool isUnlockTargetAppVer(const std::string& version) const;

    // ---- unlock conditions ----
    bool isUnlocked(long now, const CommonUnlockEntity& entry, bool ignoreCarePoint) const;
    bool isInLimitedPeriod(long now, const CommonUnlockEntity& entry, bool unused) const;
    bool isUnlockSDateTime(long now, const std::string& date, const std::string& time) const;
    bool isUnlockEDateTime(long now, const std::string& date, const std::string& time) const;
    bool isUnlockDOW(long now, const std::string& dow) const;
    bool isUnlockAppId(const std::string& ids) const;

    // ---- sharing, review, tutorial, ads ----
    bool getDailyShareFlg();
    void setDailyShareFlg(bool available);
    bool canReview() const;
    void setReviewStatus(kReviewStatus status);
    int getTutorialPhase() const { return playerInfo.tutorialPhase; }
    void setTutorialPhase(kTutorialPhase phase);
    bool isTutorialFinish() const { return playerInfo.tutorialPhase > 4; }
    bool isAllClearedTutorialFinish() const { return playerInfo.tutorialPhase > 5; }
    // Local notifications are scheduled only for a loaded game past the tutorial.
    bool canPush() const { return getReady() && isTutorialFinish(); }
    bool canShowInterstitialAd();
    void setLastAdDisplayedAt(long time);
    // After each room removal; true when an interstitial is due.
    bool increaseInterstitialItemCount();
    bool canStartEventFever() const;
    int getCareWordInterval() const { return stageInfo.careWordInterval_normal; }
    std::vector<ItemGradeEntity> getHonorNameListByType(kHonorType type) const;

    // ---- gauge and story progress ----
    float getPointGuagePercent(int64_t points) const;
    float getPointGuagePercent() const { return getPointGuagePercent(playerInfo.carePoint); }
    static int getStoryPartFromGaugePercentage(int percent);
    static float getGaugeParcentageFromStoryPart(int part);
    // The award cut so that it cannot skip a story part.
    int64_t clampAddPoint(int64_t add) const;
    int64_t getUnlockCountsInGrade() const { return unlockCountsInGrade; }
    void setUnlockCountsInGrade();
    // True when an unwatched story waits for the part the gauge has reached.
    bool canNextStage();
    void setNextPart();
    void setNextStage(bool unused, long elapsedSeconds, int64_t fanCount, int64_t talkCount);
    int getFinalCharaId();
    bool isGameCleared(int nextCharaId);

    // ---- talk chances ----
    int getTalkRemainCount();
    void decreaseTalkCount();
    void resetTalkCount();
    void addTalkCountRecoverTime();
    long getTalkRecoverDate() const { return playerInfo.talkRecoverAt; }
    void setTalkRecoverDate(long time) { playerInfo.talkRecoverAt = time; }
    long getTalkCountRecoverTimeLeft(long now);
    void saveTalkHistory(int talkId);
    int getPlayerTalkCount(int talkId);
    int getPlayerTotalTalkCount();

    // ---- video chances ----
    int getTvRemainCount();
    void decreaseTvCount();
    void resetTvCount();
    void setTvRecoverTime();
    long getTvRecoverDate() const { return playerInfo.tvRecoverAt; }
    void setTvRecoverDate(long time) { playerInfo.tvRecoverAt = time; }
    long getTvCountRecoverTimeLeft(long now);
    void incrementTVTotalCount() { ++playerInfo.tvTotalCount; }

    // ---- room items ----
    bool canAddMainSceneItem() const;
    int getItemInterval(bool background) const;
    void setAddNextItemTime(long time);
    void pauseAddNextItem() { playerInfo.nextAddItemTime = 0; }
    void resumeAddNextItem();
    // True when at least one item was added.
    bool addNextItem(long now, bool background);
    const std::vector<ItemEntity>& getAvailableItemEntityList(bool refresh);
    // The weighted draw of the next room item; `out` stays untouched when nothing is drawn.
    void getNextItemEntity(const std::vector<ItemEntity>& list, ItemEntity& out) const;
    void getItemEntityById(int itemId, ItemEntity& out) const;
    // A listener item: "E" in its rarity.
    static bool isListenerItem(const ItemEntity& item);
    void saveRemovedItemHistory(int itemId);
    int getListenerAppearanceCount(int itemId);

    // ---- album lists, read fresh on every call ----
    std::vector<AlbumStoryDTO> getAlbumStoryData();
    std::vector<AlbumHistoryDTO> getAlbumHistoryData();
    std::vector<AlbumItemDTO> getAlbumItemData();

    // ---- hand-over flags between scenes ----
    int feverRequested = 0;
    bool isFever = false;
    int offerSpeedUpVideo = 0;
    bool videoSkipsTvCount = false;
    bool afterStageUp = false;
    bool versionUpdated = false;
    bool afterStoryPart = false;
    bool firstMainSceneEntry = true;
    bool firstInterstitialChance = true;
    bool adRegistered = false;
    bool videoRewarded = false;
    bool videoRewardedInQuiz = false;
    bool isVideoUnavailable = false;
    bool isVideoAnswered = false;
    bool isVideoFinishedWithoutReward = false;
    std::string currentBgmFile;
    bool gameCleared = false;
    bool returnWithCurtain = false;
    bool openAlbumOnReturn = false;
    bool storyFromAlbum = false;
    // The story the album replays while storyFromAlbum is set.
    AlbumStoryDTO storyToReplay;
    bool isEventChance = false;
    std::string eventChanceRouteId;
    // Newly collected listener items whose card the room is still to show, first come first.
    std::deque<ItemEntity> pendingListenerItems;
    bool serverTimeFailed = false;

protected:
    GameData() = default;
    ~GameData() override = default;

private:
    // The story part of a care-point total: the gauge's percentage truncated, then its part.
    int storyPartOf(int64_t points) const;
    // A device clock that ran ahead and was set right leaves the recovery stamps as far ahead, and
    // the chances held back as long: no play sets a talk stamp beyond one interval past all chances
    // in use, nor a video or share stamp beyond the coming midnight.
    void boundRecoveryStamps(long now);

    bool ready = false;
    long lastInfeedDisplayedAt = 0;
    std::string screen;
    int finalCharaId = -1;
    int64_t unlockCountsInGrade = 0;
    std::vector<ItemEntity> availableItems;
    int interstitialItemCounter = 0;
    bool saveFailureShown = false;

    PlayerEntity playerInfo;
    PlayerSettingEntity playerSettingInfo;
    SettingEntity settingInfo;
    StageEntity stageInfo;
    CharaEntity charaInfo;
    ImobileIdEntity imobileIdInfo;
};
