/*
 * Starts the game and carries it through leaving and returning to the screen. Launch readies the
 * view, gives the table objects their database path, hooks up notices and ads, installs the asset
 * reader and then runs the logo scene. Leaving stamps and saves the game state and registers
 * notices for pending refills. Returning cancels those notices and asks for the server time; the
 * answer arrives later in onServerTimeAnswer, which corrects the clock before the game state
 * catches up. Both directions work on the one GameData instance and touch its saved state only
 * once getReady() holds.
 */
#include "AppDelegate.h"

#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/UserDefault.h>

#include <cstdlib>

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "DataModel/DAO/BannerRandomImageDAO.h"
#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/EventInfoDAO.h"
#include "DataModel/DAO/ImobileIdDAO.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/ItemGradeDAO.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/DAO/RankGradeDAO.h"
#include "DataModel/DAO/SaveFile.h"
#include "DataModel/DAO/SettingDAO.h"
#include "DataModel/DAO/StageDAO.h"
#include "DataModel/DAO/StoryDAO.h"
#include "DataModel/DAO/StoryTalkDetailDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "DataModel/DAO/TalkDetailDAO.h"
#include "DataModel/DAO/TalkTvDAO.h"
#include "DataModel/DAO/TalkTvDetailDAO.h"
#include "Scene/LogoScene.h"
#include "Utils/AdNativeBridge.h"
#include "Utils/AssetFileReader.h"
#include "Utils/BKServerTimeUtil.h"
#include "Utils/BuildSettings.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/NotificationNativeBridge.h"
#include "Utils/TimeUtil.h"

using engine::Director;

namespace {

// The entry and exit lines bracket a method in the debug log. Nothing pairs them automatically, so
// a method that returns early has to call logExit itself, as initSqlite does.
void logEntry(const char* signature) {
    engine::logDebug("[%s] --->", signature);
}
void logExit(const char* signature) {
    engine::logDebug("[%s] <---", signature);
}

// The order matters: where two folders hold a file of the same name, the one listed first is found
// first. Insert a new folder with that in mind.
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

// Ties a host code to the event it raises and the flags it changes. The function pointer accepts
// the lambdas below because they capture nothing.
struct VideoStateRow {
    int code;
    const char* eventName;
    void (*applyFlags)(GameData&);
};

// A load answer, good or bad, sets isVideoAnswered; the two start codes change only
// isVideoUnavailable. The last three rows leave the flags alone and just raise their event.
const VideoStateRow kVideoStates[] = {
    {100, "adstirVideoOnLoad", [](GameData& g) { g.isVideoAnswered = true, g.isVideoUnavailable = false; }},
    {101, "adstirVideoOnFailed", [](GameData& g) { g.isVideoAnswered = true, g.isVideoUnavailable = true; }},
    {102, "adstirVideoOnStart", [](GameData& g) { g.isVideoUnavailable = false; }},
    {103, "adstirVideoOnStartFailed", [](GameData& g) { g.isVideoUnavailable = true; }},
    {104, "adstirVideoOnFinished", [](GameData&) {}},
    {105, "adstirVideoOnReward", [](GameData&) {}},
    {106, "adstirVideoOnRewardCanceled", [](GameData&) {}},
};

// Leaves dispatchVideoState before the table lookup, so this code raises no event and does not
// reach the assertion for unknown codes.
constexpr int kVideoStateIgnored = 200;
// The two refills use separate ids so that both notices can be pending together.
constexpr int kTalkNoticeId = 1;
constexpr int kTvNoticeId = 2;

// Nothing is registered for a refill that is already due.
void registerRefillNotice(long left, WordData::kWord textId, int noticeId) {
    if (left <= 0)
        return;
    const std::string text = WordData::getInstance()->getWord(textId);
    // The time left is split into hours, minutes and seconds: 3725 gives 01:02:05, from 3725 /
    // 3600, 125 / 60 and 3725 % 60.
    engine::logDebug("registerNotificationOnce[通知まで 残り%02d:%02d:%02d][%s]",
                     static_cast<int>(left / 3600), static_cast<int>(left % 3600 / 60),
                     static_cast<int>(left % 60), text.c_str());
    NativeExt::NotificationNativeBridge::registerNotificationOnce(static_cast<float>(left), text.c_str(),
                                                                  noticeId);
}

constexpr int kServerTimeTimeoutSeconds = 5;

}  // namespace

const std::vector<std::string>& AppDelegate::searchPaths() {
    return kSearchPaths;
}

AppDelegate::AppDelegate() {
    logEntry("AppDelegate::AppDelegate()");
    // Seeds the process-wide lrand48 sequence from the device clock. The loop then discards ten
    // draws, so the first number used elsewhere is the eleventh.
    srand48(engine::deviceTime());
    for (int i = 0; i < 10; ++i)
        lrand48();
    logExit("AppDelegate::AppDelegate()");
}

AppDelegate::~AppDelegate() = default;

const std::vector<std::string>& AppDelegate::assetSearchPaths() {
    return kSearchPaths;
}

void AppDelegate::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8});
}

bool AppDelegate::applicationDidFinishLaunching() {
    logEntry("virtual bool AppDelegate::applicationDidFinishLaunching()");
    Director* director = Director::getInstance();
    // A view the director already has is kept; the design resolution is applied to either one.
    if (!director->getOpenGLView())
        director->setOpenGLView(engine::GLView::create("Sparvo"));
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                       engine::ResolutionPolicy::ShowAll);
    // Runs before the first use of GameData below, so the table objects have their path by then.
    // The result does not stop the launch: the logo scene starts with an unusable save as well.
    initSqlite();

    // The callback is registered before initAdstirVideo, so a state reported right at video
    // start-up already has a receiver.
    setAdCB();
    NativeExt::NotificationNativeBridge::initNotification();
    // While one of the master versions isFirstGame() looks at is still 0, the text popup is not
    // registered.
    if (!GameData::getInstance()->isFirstGame())
        NativeExt::AdNativeBridge::registerTextPopup();
    NativeExt::AdNativeBridge::initAdstirVideo();

    // The reader takes over as the FileUtils instance first, because the search paths are set on
    // whichever instance is current. Both must be in place before the logo scene is created. The
    // instance owns the reader from here on.
    engine::FileUtils::setInstance(std::make_unique<AssetFileReader>(BuildSettings::get().packageMask));
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths());

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(LogoScene::create());
    director->runWithScene(scene);
    logExit("virtual bool AppDelegate::applicationDidFinishLaunching()");
    return true;
}

bool AppDelegate::initSqlite() {
    logEntry("static bool AppDelegate::initSqlite()");
    const std::string path = PlayerDAO::getInstance()->getDBPath();
    const SaveFile::kState save = SaveFile::getInstance()->check(path);
    // Leaving here keeps the file untouched: the staged-table cleanup and the table creation below
    // both come after this check.
    if (!SaveFile::isUsable(save)) {
        engine::logError("initSqlite: %s cannot be used: %s; it is left as it is", path.c_str(),
                         SaveFile::describe(save));
        logExit("static bool AppDelegate::initSqlite()");
        return false;
    }
    // Before anything is imported, so that no import meets them and no save keeps them for good.
    sqliteDAO::dropStagedTables(path);
    PlayerDAO::getInstance()->createTable();
    PlayerSettingDAO::getInstance()->createTable();
    PlayerCharaDAO::getInstance()->createTable();
    PlayerItemDAO::getInstance()->createTable();
    PlayerTalkDAO::getInstance()->createTable();
    PlayerStoryDAO::getInstance()->createTable();

    // The master import creates these tables; their objects only need to know where they live.
    for (sqliteDAO::kTable kind :
         {sqliteDAO::kTableBase, sqliteDAO::kTableSubMaster, sqliteDAO::kTableWordMessage,
          sqliteDAO::kTableWordItem, sqliteDAO::kTableWordCharaWordTap, sqliteDAO::kTableWordCharaWordCare,
          sqliteDAO::kTableApplication}) {
        // These objects are told apart by kind alone, so they need a table name as well as a path.
        // The typed objects in the next loop are given the path only.
        sqliteDAO* table = sqliteDAO::getInstance(kind);
        table->setDBPath(path);
        table->setTableName(sqliteDAO::tableNameOf(kind));
    }
    for (sqliteDAO* table : std::initializer_list<sqliteDAO*>{
             StageDAO::getInstance(), CharaDAO::getInstance(), ItemDAO::getInstance(),
             ItemGradeDAO::getInstance(), EventInfoDAO::getInstance(), RankGradeDAO::getInstance(),
             TalkDAO::getInstance(), TalkDetailDAO::getInstance(), TalkTvDAO::getInstance(),
             TalkTvDetailDAO::getInstance(), StoryDAO::getInstance(), StoryTalkDetailDAO::getInstance(),
             SettingDAO::getInstance(), BannerRandomImageDAO::getInstance(), ImobileIdDAO::getInstance()}) {
        table->setDBPath(path);
    }
    logExit("static bool AppDelegate::initSqlite()");
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    logEntry("virtual void AppDelegate::applicationDidEnterBackground()");
    Director* director = Director::getInstance();
    director->pause();
    director->stopAnimation();
    // One reading of the clock serves the stamp, the log and both refill times, so they agree with
    // each other.
    const long now = BKUtils::TimeUtil::getNow();
    GameData* gameData = GameData::getInstance();
    if (gameData->getReady()) {
        engine::logDebug("バックグラウンド移行時の時刻: %ld", now);
        // Stamped before the save, so the state being saved already carries the new time.
        gameData->setLastPlayedAt(now);
        gameData->backgroundSaveData();
    }
    if (gameData->canPush()) {
        // Clearing first keeps notices from an earlier trip to the background from standing beside
        // the new ones.
        NativeExt::NotificationNativeBridge::cancelAll();
        const PlayerSettingEntity& notices = gameData->getPlayerSettingInfo();
        const PlayerEntity& player = gameData->getPlayerInfo();
        // talkCount counts talks used, not talks left, so 0 means there is nothing to refill and
        // no notice is due. tvCount works the same way.
        if (notices.noticeTalkCout && player.talkCount > 0)
            registerRefillNotice(gameData->getTalkCountRecoverTimeLeft(now),
                                 WordData::kWordNoticeTalkRecovered, kTalkNoticeId);
        if (notices.noticeTvCount && player.tvCount > 0)
            registerRefillNotice(gameData->getTvCountRecoverTimeLeft(now), WordData::kWordNoticeTvRecovered,
                                 kTvNoticeId);
    }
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
    // Moves one step per return and stops at 3: 0, 1 and 2 become 1, 2 and 3. A negative value or
    // one from 3 up stays as it is.
    const int launchStatus = store->getIntegerForKey("launchStatus", 0);
    if (launchStatus >= 0 && launchStatus < 3)
        store->setIntegerForKey("launchStatus", launchStatus + 1);
    NativeExt::NotificationNativeBridge::cancelAll();

    // Sent at once, before the server has answered. The matching main event follows from
    // onServerTimeAnswer, after the clock and the game state are up to date.
    director->getEventDispatcher()->dispatchCustomEvent(SceneKell::EVENT_COME_TO_FOREGROUND_MAIN_PRE);
    // Catching up the game state is left to the callback, so that time away is measured with the
    // new clock offset.
    BKServerTimeUtil::getInstance()->getDiffFromServerTime(&AppDelegate::onServerTimeAnswer,
                                                           kServerTimeTimeoutSeconds);
    logExit("virtual void AppDelegate::applicationWillEnterForeground()");
}

void AppDelegate::onServerTimeAnswer(bool isSuccess, long diff) {
    engine::logDebug("getDiffFromServerTime : isSuccess[%d] diff[%ld]", isSuccess, diff);
    // Has to come before the getNow() call below, which supplies the time the game state resumes
    // with.
    BKUtils::TimeUtil::setDiffTimeFromServer(static_cast<int>(diff));  // a failure passes 0
    GameData* gameData = GameData::getInstance();
    gameData->serverTimeFailed = !isSuccess;
    if (gameData->getReady())
        gameData->onResume(BKUtils::TimeUtil::getNow());
    // Sent last, and also after a failed answer or with the state not ready, so listeners waiting
    // for the return are not left hanging.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        SceneKell::EVENT_COME_TO_FOREGROUND_MAIN);
}

void AppDelegate::setAdCB() {
    // A static method is passed, so the callback needs no AppDelegate object.
    NativeExt::AdNativeBridge::setAdCallBack(&AppDelegate::dispatchVideoState);
}

void AppDelegate::dispatchVideoState(int code) {
    if (code == kVideoStateIgnored)
        return;
    for (const auto& row : kVideoStates) {
        if (row.code != code)
            continue;
        // The flags change before the event goes out, so a listener that reads them sees the new
        // state.
        row.applyFlags(*GameData::getInstance());
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(row.eventName);
        return;
    }
    // Reached only by a code that is neither ignored nor in the table; no flag has changed and no
    // event was sent.
    ENGINE_ASSERT_LOG();
}
