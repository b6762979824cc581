#pragma once

#include <array>
#include <functional>

#include <engine/Event.h>
#include <engine/Scene.h>

class BaseNode;
class GameData;
class SoundManager;
struct PlayerSettingEntity;
struct SettingEntity;

// Base of every scene: type tag, scaled base node, the once-a-second update timer, the listeners
// through which the foreground return and the rewarded-video service reach the running scene, and
// the guarded scene change.
class SceneKell : public engine::Scene {
public:
    enum kSceneType {
        kSceneLogo = 0,
        kScenePrologue = 1,
        kSceneTutorialMain = 2,
        kSceneMain = 4,
        kSceneSparvoChance = 5,
        kSceneStory = 6,
        kSceneAlbum = 7,
        kSceneSetting = 8,
    };
    // A type no scene of the game carries: like the boot scene it runs no update timer, so it never
    // saves and its items never pile up. Only the base's own tests set it.
    static constexpr long kSceneWithoutTimer = 10;

    static constexpr const char* EVENT_COME_TO_FOREGROUND_MAIN_PRE = "EVENT_COME_TO_FOREGROUND_MAIN_PRE";
    static constexpr const char* EVENT_COME_TO_FOREGROUND_MAIN = "EVENT_COME_TO_FOREGROUND_MAIN";
    // The rewarded-video events, in the order the base walks them.
    static constexpr std::array<const char*, 7> kVideoEventNames = {
        "adstirVideoOnLoad",           "adstirVideoOnFailed",   "adstirVideoOnStart",
        "adstirVideoOnStartFailed",    "adstirVideoOnFinished", "adstirVideoOnReward",
        "adstirVideoOnRewardCanceled",
    };

    SceneKell();
    ~SceneKell() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    virtual long getSceneType() const { return sceneType; }
    virtual void setSceneType(long type) { sceneType = type; }
    virtual void onResume();
    virtual void onMoveScene(long destination) = 0;
    virtual void cancelMoveScene() { moving = false; }
    virtual BaseNode* getBaseNode() const { return baseNode; }
    virtual void setBaseNode(BaseNode* node) { baseNode = node; }
    virtual engine::Node* getLoadingNode() const { return loadingNode; }
    virtual void setLoadingNode(engine::Node* node) { loadingNode = node; }

    void initBaseNode();
    void moveScene(long destination);
    bool isMoving() const { return moving; }
    void setLoadingVisible(bool visible);
    void textureCacheClear();
    // Volumes from the player's switches and the master setting row held by the game state.
    float getBGMVolume() const;
    void setSoundVolume();
    static float getBGMVolume(const PlayerSettingEntity& player, const SettingEntity& master);
    static void setSoundVolume(const PlayerSettingEntity& player, const SettingEntity& master);
    void updateTimer(float delta);
    void delayFirstInterstitialAd(float delta);

    // Registers the banner and the two interstitial spots, once per process.
    void registerAd();
    void showInterstitialAd();
    // Each a draw against its master-setting rate before the usual pacing.
    void showFeverInterstitialAd();
    void showTalkInterstitialAd();

    void setResumeHook(std::function<void()> hook) { resumeHook = std::move(hook); }
    void setItemAppearedHook(std::function<void()> hook) { itemAppearedHook = std::move(hook); }
    void setVideoClosedHook(std::function<void()> hook) { videoClosedHook = std::move(hook); }
    void noticeVideoResult();
    // Plays a rewarded video; `onClosed` runs once after it has closed, rewarded or not.
    void showVideo(std::function<void()> onClosed);
    void showAdstirVideo();

    // The game scene inside the running wrapper scene.
    static SceneKell* getRunningSceneKell();

protected:
    void customEventHandler(engine::EventCustom* event);

private:
    void removeCustomEventListner();
    void addCustomEventListener();
    void removeForegroundListeners();
    void showNoVideoMessage();
    // Shows a full-screen spot and stamps the time for the pacing.
    void showInterstitialSpot(int spotId);

    bool moving = false;
    SoundManager* soundManager;
    GameData* gameData;
    long sceneType = kSceneLogo;
    std::function<void()> resumeHook;
    std::function<void()> itemAppearedHook;
    std::function<void()> videoClosedHook;
    engine::EventListenerCustom* foregroundPreListener = nullptr;  // retained while registered
    engine::EventListenerCustom* foregroundListener = nullptr;
    int saveCountdown = 5;
    int itemListCountdown = 60;
    BaseNode* baseNode = nullptr;
    engine::Node* loadingNode = nullptr;
};
