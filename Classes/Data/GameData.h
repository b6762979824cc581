#pragma once

#include <string>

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

protected:
    GameData() = default;
    virtual ~GameData() = default;

private:
    bool ready = false;
    std::string screen;
};
