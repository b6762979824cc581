/*
 * Runs a scene from entry to exit, deciding by its type tag and by flags in the shared GameData.
 * The tag must be set before onEnter, which reads it to choose interstitials, item growth and the
 * timer. A one-second tick then saves progress and adds items. A rewarded video mutes the music,
 * reports through engine events, and ends in a queued notice that restores the sound and runs the
 * stored hook, so a reward has to arrive before the finish event to count.
 */
#include "SceneKell.h"

#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>

#include <host/ImobileModule.h>

#include <string>

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "Element/BaseNode.h"
#include "Utils/AdNativeBridge.h"
#include "Utils/BuildSettings.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/RandomUtil.h"
#include "Utils/SoundManager.h"
#include "Utils/TimeUtil.h"

// Sections: construction and init; lifecycle; navigation and loading state; volumes; update timer;
// interstitials; rewarded-video events.

using engine::Director;

SceneKell::SceneKell() : soundManager(SoundManager::getInstance()), gameData(GameData::getInstance()) {}

SceneKell::~SceneKell() {
    removeForegroundListeners();
}

bool SceneKell::init() {
    if (!Scene::init())
        return false;
    initBaseNode();
    setSoundVolume();
    return true;
}

void SceneKell::initBaseNode() {
    BaseNode* node = BaseNode::create();
    setBaseNode(node);
    // One factor taken from the width scales the whole node, so layouts are made for a width of
    // 640: a window 960 wide gives 960 / 640 = 1.5.
    node->setScale(Director::getInstance()->getWinSize().width / 640.0f);
    addChild(node);
}

void SceneKell::onEnter() {
    Scene::onEnter();
    moving = false;

    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // Entering twice without an exit would otherwise overwrite the two pointers and leak the
    // retained listeners.
    removeForegroundListeners();
    foregroundPreListener = engine::EventListenerCustom::create(
        EVENT_COME_TO_FOREGROUND_MAIN_PRE, [this](engine::EventCustom*) { setLoadingVisible(true); });
    foregroundListener =
        engine::EventListenerCustom::create(EVENT_COME_TO_FOREGROUND_MAIN, [this](engine::EventCustom*) {
            setLoadingVisible(false);
            onResume();
        });
    for (auto* listener : {foregroundPreListener, foregroundListener}) {
        listener->retain();
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    }

    // The first interstitial waits two seconds and is left out when an event fever can start. The
    // pacing is checked here, when scheduling; the delayed call tests the scene type alone.
    if (gameData->firstInterstitialChance && !gameData->canStartEventFever() && sceneType == kSceneMain &&
        gameData->canShowInterstitialAd())
        schedule(&SceneKell::delayFirstInterstitialAd, 2.0f);
    // The room behind a curtain shows its interstitial itself once the curtain is gone.
    if (sceneType == kSceneAlbum || sceneType == kSceneSetting ||
        (sceneType == kSceneMain && !gameData->canNextStage() && !gameData->returnWithCurtain))
        showInterstitialAd();
    // Items accumulate in types 4 to 8 and pause in types 0 to 3. Type 10 matches neither range
    // and leaves the state as it was.
    if (sceneType >= kSceneMain && sceneType <= kSceneSetting) {
        gameData->resumeAddNextItem();
    } else if (sceneType >= kSceneLogo && sceneType < kSceneMain) {
        gameData->pauseAddNextItem();
    }

    engine::logDebug("更新タイマー");
    if (sceneType != kSceneLogo && sceneType != kSceneWithoutTimer)
        schedule(&SceneKell::updateTimer, 1.0f);

    // Removal goes by event name, so it also drops handlers that another scene added: the scene
    // entered last hears the video events, and entering again does not double them.
    removeCustomEventListner();
    addCustomEventListener();
}

void SceneKell::onExit() {
    Scene::onExit();
    unschedule(&SceneKell::updateTimer);
    unschedule(&SceneKell::delayFirstInterstitialAd);
    removeForegroundListeners();
    textureCacheClear();
}

void SceneKell::removeForegroundListeners() {
    for (auto** slot : {&foregroundPreListener, &foregroundListener}) {
        if (!*slot)
            continue;
        // At shutdown the director may be gone before the scene; then there is no dispatcher to
        // leave, and just the scene's own reference is released.
        if (Director::exists())
            Director::getInstance()->getEventDispatcher()->removeEventListener(*slot);
        (*slot)->release();
        *slot = nullptr;
    }
}

void SceneKell::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    textureCacheClear();
}

// The in-feed ad belongs to the host activity and not to the scene graph, so it has to be hidden
// explicitly when the main scene starts to leave.
void SceneKell::onExitTransitionDidStart() {
    Scene::onExitTransitionDidStart();
    if (sceneType == kSceneMain)
        NativeExt::AdNativeBridge::hideImobileNative();
}

void SceneKell::onResume() {
    if (resumeHook)
        resumeHook();
}

void SceneKell::moveScene(long destination) {
    if (moving)
        return;
    // Set before onMoveScene, so a nested request from inside it is already dropped. Destination 0
    // is passed on too but leaves the guard open; otherwise cancelMoveScene or the next onEnter
    // reopens it.
    moving = destination != 0;
    onMoveScene(destination);
}

void SceneKell::setLoadingVisible(bool visible) {
    if (sceneType == kSceneLogo || sceneType == kScenePrologue)
        return;
    if (visible)
        return;
    if (loadingNode)
        loadingNode->removeFromParent();
    // The member is a plain pointer that does not keep the node alive; once cleared, a second hide
    // cannot touch a node that is gone.
    setLoadingNode(nullptr);
}

void SceneKell::textureCacheClear() {
    // Frames first: they hold their textures.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

float SceneKell::getBGMVolume() const {
    return getBGMVolume(gameData->getPlayerSettingInfo(), gameData->getSettingInfo());
}

void SceneKell::setSoundVolume() {
    setSoundVolume(gameData->getPlayerSettingInfo(), gameData->getSettingInfo());
}

float SceneKell::getBGMVolume(const PlayerSettingEntity& player, const SettingEntity& master) {
    // A negative id or switched-off music gives silence. With id 0, music on and no master row
    // (settingId 0), the result is 0.4.
    if (player.id < 0 || !player.bgm)
        return 0.0f;
    return master.settingId > 0 ? master.volume_bgm : 0.4f;
}

// Unlike the music rule, a row id of 0 (no player row loaded) already silences effects.
void SceneKell::setSoundVolume(const PlayerSettingEntity& player, const SettingEntity& master) {
    SoundManager* sound = SoundManager::getInstance();
    if (player.id <= 0) {
        sound->setEffectVolume(0.0f);
    } else if (master.settingId > 0) {
        sound->setEffectVolume(master.volume_se);
        sound->setVolumeSE(player.se ? master.volume_se : 0.0f);
        sound->setVolumeVoice(player.voice ? master.volume_voice : 0.0f);
    } else {
        sound->setEffectVolume(0.5f);
        sound->setVolumeSE(player.se ? 0.5f : 0.0f);
        sound->setVolumeVoice(player.voice ? 1.0f : 0.0f);
    }
    sound->setBackgroundMusicVolume(getBGMVolume(player, master));
}

void SceneKell::updateTimer(float delta) {
    engine::logDebug("SceneKell::updateTimer, delta: %f", delta);
    // The member starts at 5, so the first tick saves (5 + 1 > 4) and resets it to 0. Four ticks
    // count up to 4 and the next one saves again: ticks 1, 6, 11.
    if (saveCountdown + 1 > 4) {
        saveCountdown = 0;
        engine::logDebug("画面遷移直後（updateTimer開始直後）にDB更新、以降5秒おきにDB更新");
        gameData->updatePlayerInfo();
    } else {
        ++saveCountdown;
    }
    if (sceneType < kSceneMain || sceneType > kSceneSetting)
        return;
    // Same scheme with a start of 60: the list is refreshed on ticks 1, 61 and 121 of a scene in
    // this type range.
    if (itemListCountdown + 1 > 59) {
        itemListCountdown = 0;
        engine::logDebug("発生可能なアイテムリスト情報を更新");
        gameData->updateAvailableItemEntityList();
    } else {
        ++itemListCountdown;
    }
    // addNextItem stands first so that items are added even when no hook is set.
    if (gameData->addNextItem(BKUtils::TimeUtil::getNow(), false) && itemAppearedHook)
        itemAppearedHook();
}

void SceneKell::delayFirstInterstitialAd(float) {
    if (sceneType == kSceneMain)
        showInterstitialSpot(gameData->getImobileIdInfo().interstitialSpotId);
    unschedule(&SceneKell::delayFirstInterstitialAd);
}

// ---- interstitials ----

void SceneKell::registerAd() {
    if (gameData->adRegistered)
        return;
    // The flag lives in the shared game state, so a later scene neither registers the spots nor
    // opens the banner again.
    gameData->adRegistered = true;
    const ImobileIdEntity& ids = gameData->getImobileIdInfo();
    const std::string& publisher = BuildSettings::get().adPublisherId;
    const std::string media = std::to_string(ids.mediaId);
    const std::string banner = std::to_string(ids.bannerSpotId);
    host::ImobileModule::registerSpotInline(publisher, media, banner);
    host::ImobileModule::showInline(banner, host::ImobileModule::kAdTypeBanner,
                                    host::ImobileModule::kAlignCenter, host::ImobileModule::kAlignBottom,
                                    true);
    host::ImobileModule::registerSpotFullScreen(publisher, media, std::to_string(ids.interstitialSpotId));
    host::ImobileModule::registerSpotFullScreen(publisher, media,
                                                std::to_string(ids.feverInterstitialSpotId));
}

void SceneKell::showInterstitialSpot(int spotId) {
    host::ImobileModule::showFullScreen(std::to_string(spotId));
    gameData->setLastAdDisplayedAt(BKUtils::TimeUtil::getNow());
}

void SceneKell::showInterstitialAd() {
    if (gameData->canShowInterstitialAd())
        showInterstitialSpot(gameData->getImobileIdInfo().interstitialSpotId);
}

void SceneKell::showFeverInterstitialAd() {
    // The draw must be below the rate: with a rate of 30, a 29 passes and a 30 does not.
    if (BKUtils::RandomUtil::lrandPercent() < gameData->getSettingInfo().interstitial_ad_rate_fever &&
        gameData->canShowInterstitialAd())
        showInterstitialSpot(gameData->getImobileIdInfo().feverInterstitialSpotId);
}

void SceneKell::showTalkInterstitialAd() {
    if (BKUtils::RandomUtil::lrandPercent() < gameData->getSettingInfo().interstitial_ad_rate_talk &&
        gameData->canShowInterstitialAd())
        showInterstitialSpot(gameData->getImobileIdInfo().interstitialSpotId);
}

// ---- rewarded-video events ----

void SceneKell::removeCustomEventListner() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const char* name : kVideoEventNames)
        dispatcher->removeCustomEventListeners(name);
}

void SceneKell::addCustomEventListener() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const char* name : kVideoEventNames) {
        dispatcher->addCustomEventListener(name,
                                           [this](engine::EventCustom* event) { customEventHandler(event); });
    }
}

void SceneKell::customEventHandler(engine::EventCustom* event) {
    const std::string& name = event->getEventName();
    engine::logDebug("SceneKell::eventHandler > %s", name.c_str());
    if (name == "adstirVideoOnFailed") {
        NativeExt::AdNativeBridge::loadAdstirVideo(0);
    } else if (name == "adstirVideoOnStart") {
        gameData->isVideoAnswered = false;
    } else if (name == "adstirVideoOnStartFailed") {
        // showAdstirVideo muted the music before the start was known to succeed, so the volumes
        // are restored here.
        setSoundVolume();
        NativeExt::AdNativeBridge::loadAdstirVideo(0);
        showNoVideoMessage();
    } else if (name == "adstirVideoOnFinished") {
        // True when neither reward flag is set. It is assigned before the notice is queued, so the
        // closed hook can read the result.
        gameData->isVideoFinishedWithoutReward =
            gameData->videoRewarded ? false : !gameData->videoRewardedInQuiz;
        // The queued call keeps the scene alive across a scene change in between.
        Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [self = engine::RefPtr<SceneKell>(this)] { self->noticeVideoResult(); });
        gameData->isVideoAnswered = true;
    } else if (name == "adstirVideoOnReward") {
        // The running scene decides where the reward is booked, and it need not be this object;
        // without one the reward goes to videoRewarded.
        SceneKell* scene = getRunningSceneKell();
        if (scene && scene->getSceneType() == kSceneSparvoChance) {
            gameData->videoRewardedInQuiz = true;
        } else {
            gameData->videoRewarded = true;
        }
        gameData->resetTalkCount();
        if (!gameData->videoSkipsTvCount)
            gameData->decreaseTvCount();
        gameData->videoSkipsTvCount = false;
        gameData->incrementTVTotalCount();
        const std::string label = "story" + std::to_string(gameData->getPlayerInfo().tvTotalCount);
        NativeExt::CommonNativeBridge::sendEvent("tvCount", "tvCount", label.c_str(), 0);
    }
}

void SceneKell::showNoVideoMessage() {
    NativeExt::CommonNativeBridge::showMsgBox(
        WordData::getInstance()->getWord(WordData::kWordNoVideo).c_str(), {});
}

SceneKell* SceneKell::getRunningSceneKell() {
    // Checks the running scene itself, then its direct children, and takes the first match. Deeper
    // levels are not searched, and callers must expect null.
    engine::Scene* running = Director::getInstance()->getRunningScene();
    if (!running)
        return nullptr;
    if (auto* scene = dynamic_cast<SceneKell*>(running))
        return scene;
    for (engine::Node* child : running->getChildren()) {
        if (auto* scene = dynamic_cast<SceneKell*>(child))
            return scene;
    }
    return nullptr;
}

void SceneKell::showVideo(std::function<void()> onClosed) {
    setVideoClosedHook(std::move(onClosed));
    gameData->isVideoFinishedWithoutReward = false;
    showAdstirVideo();
}

void SceneKell::showAdstirVideo() {
    if (gameData->isVideoUnavailable)
        return showNoVideoMessage();
    // No old volume is kept: setSoundVolume later derives it from the settings again.
    soundManager->setBackgroundMusicVolume(0.0f);
    NativeExt::AdNativeBridge::showAdstirVideo();
}

void SceneKell::noticeVideoResult() {
    setSoundVolume();
    // Taken out before it runs, so the hook runs once and may call showVideo with a new hook
    // without that one being erased afterwards. The explicit null is needed because a moved-from
    // function has no guaranteed state.
    auto hook = std::move(videoClosedHook);
    videoClosedHook = nullptr;
    if (hook)
        hook();
}
