#include "AppDelegate.h"

#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/UserDefault.h>

#include <cstdlib>

#include "Data/GameData.h"
#include "Scene/LogoScene.h"
#include "Utils/AssetFileReader.h"
#include "Utils/BuildSettings.h"
#include "Utils/AdNativeBridge.h"
#include "Utils/BKServerTimeUtil.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/NotificationNativeBridge.h"
#include "Utils/TimeUtil.h"

using engine::Director;

namespace {

void logEntry(const char* signature) { engine::logDebug("[%s] --->", signature); }
void logExit(const char* signature) { engine::logDebug("[%s] <---", signature); }

const std::vector<std::string> kSearchPaths = {
    "csb",
    "csb/korvanto/chara_sd",
    "csb/korvanto/chara_sd/images",
    "csb/korvanto/gimmick",
    "csb/korvanto/gimmick/images",
    "csb/korvanto/UI",
    "csb/korvanto/UI/images",
    "csb/korvanto/UI/fonts",
    "csb/android_share",
    "csb/houseWall",
    "csb/houseWall/images",
    "csb/houseWall/font",
    "csb/material",
    "csb/material/bg_popup",
    "csb/material/bg_room",
    "csb/material/bg_still",
    "csb/material/bg_talk",
    "csb/material/btn_still",
    "csb/material/chara_lock",
    "csb/material/dustbox",
    "csb/material/item",
    "csb/material/tmb_chara_btn",
    "material",
    "material/BG",
    "material/s_img/aa",
    "material/s_img/bb",
    "material/s_img/cc",
};

struct VideoStateRow {
    int code;
    const char* eventName;
    void (*applyFlags)(GameData&);
};

const VideoStateRow kVideoStates[] = {
    {100, "adstirVideoOnLoad", [](GameData& g) { g.isVideoAnswered = true, g.isVideoUnavailable = false; }},
    {101, "adstirVideoOnFailed", [](GameData& g) { g.isVideoAnswered = true, g.isVideoUnavailable = true; }},
    {102, "adstirVideoOnStart", [](GameData& g) { g.isVideoUnavailable = false; }},
    {103, "adstirVideoOnStartFailed", [](GameData& g) { g.isVideoUnavailable = true; }},
    {104, "adstirVideoOnFinished", [](GameData&) {}},
    {105, "adstirVideoOnReward", [](GameData&) {}},
    {106, "adstirVideoOnRewardCanceled", [](GameData&) {}},
};

constexpr int kVideoStateIgnored = 200;
constexpr int kServerTimeTimeoutSeconds = 5;

}  // namespace

AppDelegate::AppDelegate() {
    logEntry("AppDelegate::AppDelegate()");
    srand48(engine::deviceTime());
    for (int i = 0; i < 10; ++i) lrand48();
    logExit("AppDelegate::AppDelegate()");
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8});
}

bool AppDelegate::applicationDidFinishLaunching() {
    logEntry("virtual bool AppDelegate::applicationDidFinishLaunching()");
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("Sparvo"));
    director->getOpenGLView()->setDesignResolutionSize(640, 1133, engine::ResolutionPolicy::ShowAll);

    setAdCB();
    NativeExt::NotificationNativeBridge::initNotification();
    NativeExt::AdNativeBridge::initAdstirVideo();

    engine::FileUtils::setInstance(std::make_unique<AssetFileReader>(BuildSettings::get().packageMask));
    engine::FileUtils::getInstance()->setSearchPaths(kSearchPaths);

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(LogoScene::create());
    director->runWithScene(scene);
    logExit("virtual bool AppDelegate::applicationDidFinishLaunching()");
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    logEntry("virtual void AppDelegate::applicationDidEnterBackground()");
    Director* director = Director::getInstance();
    director->pause();
    director->stopAnimation();
    const long now = BKUtils::TimeUtil::getNow();
    GameData* gameData = GameData::getInstance();
    if (gameData->getReady()) engine::logDebug("バックグラウンド移行時の時刻: %ld", now);
    if (gameData->canPush()) NativeExt::NotificationNativeBridge::cancelAll();
    NativeExt::CommonNativeBridge::sendScreen(gameData->getScreen().c_str());
    NativeExt::CommonNativeBridge::sendAdbrixScreen(gameData->getScreen().c_str());
    logExit("virtual void AppDelegate::applicationDidEnterBackground()");
}

void AppDelegate::applicationWillEnterForeground() {
    logEntry("virtual void AppDelegate::applicationWillEnterForeground()");
    Director* director = Director::getInstance();
    director->resume();
    director->startAnimation();

    auto* store = engine::UserDefault::getInstance();
    const int launchStatus = store->getIntegerForKey("launchStatus", 0);
    if (launchStatus >= 0 && launchStatus < 3) store->setIntegerForKey("launchStatus", launchStatus + 1);
    NativeExt::NotificationNativeBridge::cancelAll();

    director->getEventDispatcher()->dispatchCustomEvent(SceneKell::EVENT_COME_TO_FOREGROUND_MAIN_PRE);
    BKServerTimeUtil::getInstance()->getDiffFromServerTime(&AppDelegate::onServerTimeAnswer, kServerTimeTimeoutSeconds);
    logExit("virtual void AppDelegate::applicationWillEnterForeground()");
}

void AppDelegate::onServerTimeAnswer(bool isSuccess, long diff) {
    engine::logDebug("getDiffFromServerTime : isSuccess[%d] diff[%ld]", isSuccess, diff);
    BKUtils::TimeUtil::setDiffTimeFromServer(static_cast<int>(diff));  // a failure passes 0
    GameData::getInstance()->serverTimeFailed = !isSuccess;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(SceneKell::EVENT_COME_TO_FOREGROUND_MAIN);
}

void AppDelegate::setAdCB() { NativeExt::AdNativeBridge::setAdCallBack(&AppDelegate::dispatchVideoState); }

void AppDelegate::dispatchVideoState(int code) {
    if (code == kVideoStateIgnored) return;
    for (const auto& row : kVideoStates) {
        if (row.code != code) continue;
        row.applyFlags(*GameData::getInstance());
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(row.eventName);
        return;
    }
    ENGINE_ASSERT_LOG();
}
