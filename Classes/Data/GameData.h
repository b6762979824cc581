#pragma once

#include <string>

#include "DataModel/DAO/Player/PlayerSettingEntity.h"
#include "DataModel/DAO/SettingEntity.h"

// The one in-memory owner of the player's progress and of the hand-over flags by which scenes
// pass events to each other across scene changes. The flags live in memory only.
class GameData {
public:
    static GameData* getInstance();

    virtual bool getReady() const { return ready; }
    virtual void setReady(bool value) { ready = value; }
    virtual const std::string& getScreen() const { return screen; }
    virtual void setScreen(const std::string& name) { screen = name; }
    // Local notifications are scheduled only for a loaded game past the tutorial.
    virtual bool canPush() const { return getReady() && tutorialFinished; }

    // The player's sound and notice switches; setting them stores the row at once.
    const PlayerSettingEntity& getPlayerSettingInfo() const { return playerSettingInfo; }
    void setPlayerSettingInfo(const PlayerSettingEntity& info);
    // The master setting row; `settingId` stays 0 until it is loaded.
    const SettingEntity& getSettingInfo() const { return settingInfo; }

    // Rewarded-video state reported by the host.
    bool isVideoUnavailable = false;
    bool isVideoAnswered = false;
    bool isVideoFinishedWithoutReward = false;
    bool videoRewarded = false;
    bool videoRewardedInQuiz = false;
    bool videoSkipsTvCount = false;

    bool firstInterstitialChance = true;
    bool adRegistered = false;
    bool returnWithCurtain = false;
    bool serverTimeFailed = false;
    bool tutorialFinished = false;
    // The background music now playing, as the sound manager last started it.
    std::string currentBgmFile;

protected:
    GameData() = default;
    virtual ~GameData() = default;

private:
    bool ready = false;
    std::string screen;
    PlayerSettingEntity playerSettingInfo;
    SettingEntity settingInfo;
};
