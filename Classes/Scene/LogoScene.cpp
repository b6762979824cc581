// Sections: scene moments; downloads and their completion; import; game state and hand-over.
#include "Scene/LogoScene.h"

#include <chrono>

#include <engine/CSLoader.h>
#include <engine/Director.h>
#include <engine/HttpResponse.h>
#include <engine/Log.h>

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "DataModel/DAO/SaveFile.h"
#include "DataModel/DAO/sqliteDAO.h"
#include "DataModel/ParseCenter.h"
#include "Scene/SceneFactory.h"
#include "Utils/AdNativeBridge.h"
#include "Utils/ApiCenter.h"
#include "Utils/BKServerTimeUtil.h"
#include "Utils/BuildSettings.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/CrosslaneManager.h"
#include "Utils/SoundManager.h"
#include "Utils/TimeUtil.h"
#include "Utils/Util.h"

namespace {

constexpr const char* kButtonSound = "b70cfbfe74435d7cc12381ac1994e2bdd50a712f.txt";

// After the master package, in this order.
constexpr kMasterType kPackageOrder[] = {kMasterTypeSetting, kMasterTypeApp, kMasterTypeWord, kMasterTypeTalk,
                                         kMasterTypeStory};

// Types outside this range have no file: packageFileName returns an empty string for them and
// requestMasterDownload refuses them.
bool isPackageType(kMasterType type) {
    return type >= kMasterTypeMaster && type < kMasterTypeCount;
}

}  // namespace

// ---- scene moments --------------------------------------------------------------------------

bool LogoScene::init() {
    // Only the engine's scene: the boot has no base node and sets no volumes.
    if (!engine::Scene::init())
        return false;
    engine::logInfo("[%s]", __PRETTY_FUNCTION__);
    if (engine::Node* loading = engine::CSLoader::createNode(kLoadingFile)) {
        loading->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        loading->setPosition(320.0f, 566.5f);
        addChild(loading);
        setLoadingNode(loading);
        BKUtils::Util::doAction(kLoadingFile, "loading", loading, nullptr, true);
    }
    SoundManager::getInstance()->preloadEffect(kButtonSound);
    return true;
}

void LogoScene::onEnter() {
    SceneKell::onEnter();
    // Nothing may touch a save that cannot be read: the boot stops here, on the loading screen.
    if (SaveFile::getInstance()->isUnreadable()) {
        NativeExt::CommonNativeBridge::showMsgBox(BuildSettings::get().saveUnreadableMessage.c_str(),
                                                  nullptr);
        // No request has been made and no resume hook set, so coming back to the foreground does
        // not start the boot either.
        return;
    }
    engine::RefPtr<LogoScene> self(this);
    BKServerTimeUtil::getInstance()->getDiffFromServerTime(
        [self](bool isSuccess, long diff) { self->onServerTime(isSuccess, diff); },
        kServerTimeTimeoutSeconds);
    setResumeHook([this] { onResumed(); });
}

void LogoScene::onExit() {
    engine::logInfo("[%s]", __PRETTY_FUNCTION__);
    SceneKell::onExit();
}

// A failed request does not stop the boot: the failure is recorded, the diff is stored as given
// and the master package is requested all the same. serverTimeAnswered is set before that, so that
// a resume does not request it too.
void LogoScene::onServerTime(bool isSuccess, long diff) {
    engine::logInfo("getDiffFromServerTime : isSuccess[%d] diff[%ld]", isSuccess, diff);
    GameData::getInstance()->serverTimeFailed = !isSuccess;
    BKUtils::TimeUtil::setDiffTimeFromServer(static_cast<int>(diff));
    serverTimeAnswered = true;
    requestMasterDownload(kMasterTypeMaster);
}

// The foreground's own server-time request supersedes a pending one of the boot, whose answer then
// never comes: the boot goes on from here instead.
void LogoScene::onResumed() {
    // Each branch takes the step that the answer to one server-time request would have started,
    // the first for the request of onEnter, the second for that of initData. With neither pending,
    // a resume does nothing.
    if (!serverTimeAnswered) {
        serverTimeAnswered = true;
        requestMasterDownload(kMasterTypeMaster);
    } else if (waitingForCampaignTime) {
        requestCampaigns();
    }
}

// ---- downloads and their completion ---------------------------------------------------------

const char* LogoScene::packageFileName(kMasterType type) {
    // Indexed by kMasterType, so the names must stand in the order of its values; kPackageOrder,
    // which sets the order of download, is separate.
    static const char* const kFiles[kMasterTypeCount] = {
        "master.json.encrypted.zip", "app.json.encrypted.zip",  "setting.json.encrypted.zip",
        "word.json.encrypted.zip",   "talk.json.encrypted.zip", "story.json.encrypted.zip",
    };
    return isPackageType(type) ? kFiles[type] : "";
}

void LogoScene::requestMasterDownload(kMasterType type) {
    if (!isPackageType(type))
        return engine::logAssertion(__FILE__, "requestMasterDownload", 266);
    // Packages are downloaded one at a time, and onCompleteRequest learns from currentPackage
    // which one has arrived. The master has its own handler, as its outcome decides whether the
    // others are looked at.
    currentPackage = type;
    engine::RefPtr<LogoScene> self(this);
    const std::string url = BuildSettings::get().downloadBaseUrl + "prd/" + packageFileName(type);
    if (type == kMasterTypeMaster) {
        ApiCenter::getInstance()->getData(
            url,
            [self](engine::HttpClient* client, engine::HttpResponse* response) {
                self->onCompleteRequestMaster(client, response);
            },
            true);
    } else {
        ApiCenter::getInstance()->getData(
            url,
            [self](engine::HttpClient* client, engine::HttpResponse* response) {
                self->onCompleteRequest(client, response);
            },
            true);
    }
}

void LogoScene::onCompleteRequestMaster(engine::HttpClient*, engine::HttpResponse* response) {
    // A successful import leads on to the other packages once the base data is loaded. A failure
    // on a first launch ends the boot with a message; otherwise the game starts from the stored
    // data, with all packages marked done.
    importDownload(response, kMasterTypeMaster, [this](bool imported) {
        GameData* gameData = GameData::getInstance();
        if (imported) {
            done.set(kMasterTypeMaster);
            gameData->loadBaseDB();
            gameData->loadSubMaster();
            nextMasterDL();
        } else if (gameData->isFirstGame()) {
            showDownloadFailedMessage();
        } else {
            // Play on with what the database already holds.
            done.set();
            gameData->loadBaseDB();
            initData();
        }
    });
}

void LogoScene::onCompleteRequest(engine::HttpClient*, engine::HttpResponse* response) {
    // Marked done before the outcome is known, so that nextMasterDL does not pick a failed package
    // again and request it over and over.
    done.set(currentPackage);
    const kMasterType type = currentPackage;
    importDownload(response, type, [this, type](bool imported) {
        GameData* gameData = GameData::getInstance();
        if (imported) {
            gameData->updateUserMasterVer(type);
            nextMasterDL();
        } else if (gameData->isFirstGame()) {
            showDownloadFailedMessage();
        } else {
            // The package keeps its tables and version and is downloaded again at the next launch.
            nextMasterDL();
        }
    });
}

void LogoScene::importDownload(engine::HttpResponse* response, kMasterType type,
                               std::function<void(bool)> then) {
    // An empty body counts as a failure even when the request succeeded; nothing is imported and
    // then(false) runs at once.
    if (!response->isSucceed() || response->getResponseData().empty()) {
        engine::logError("onComplete[%d] download failed: status[%ld] %s", type, response->getResponseCode(),
                         response->getErrorBuffer().c_str());
        then(false);
        return;
    }
    const std::vector<char>& body = response->getResponseData();
    engine::logInfo("onParse[%d] response size[%ld]", type, static_cast<long>(body.size()));
    // The import is held in a member because it can span several frames; the callback is kept with
    // it and runs from stepImport after the last step.
    runningImport = std::make_unique<RunningImport>(RunningImport{
        PackageImporter(type, body), PackageImport{type, body.size(), 0, 0, false}, std::move(then)});
    stepImport();
}

// A big package is imported a step a frame, so that the loading animation keeps moving.
void LogoScene::stepImport() {
    RunningImport& running = *runningImport;
    const auto started = std::chrono::steady_clock::now();
    const bool ended = running.importer.step();
    // Adds up just the time spent inside step(), not the frames in between: three steps of 0.01 s
    // make 0.03 s, however long the import took on screen.
    running.report.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!ended) {
        scheduleOnce([this](float) { stepImport(); }, 0, kImportStepKey);
        return;
    }
    // Moved out of the member before the callback runs: the callback can lead to another import,
    // and filling runningImport again would destroy it in the middle of its call.
    const std::unique_ptr<RunningImport> finished = std::move(runningImport);
    finished->then(reportImport(finished->importer, finished->report));
}

void LogoScene::showDownloadFailedMessage() {
    // On a first launch the word package that holds the message may not be installed yet.
    std::string text = WordData::getInstance()->getWord(WordData::kWordDownloadFailed);
    if (text.empty())
        text = BuildSettings::get().downloadFailedMessage;
    NativeExt::CommonNativeBridge::showMsgBox(text.c_str(), nullptr);
}

// Starts at most one download and returns; the completion handler calls it again. If setting is
// done, app is up to date and word is due, word is requested, and the next call passes over it to
// look at talk. When nothing is left, the boot moves on to initData.
void LogoScene::nextMasterDL() {
    for (const kMasterType type : kPackageOrder) {
        if (checkMasterVersion(type))
            return;
    }
    initData();
}

// Returns true when a download was started. getDbgMasterRead requests packages without asking
// checkMaster, but done is tested first, so the chain still comes to an end.
bool LogoScene::checkMasterVersion(kMasterType type) {
    if (done.test(type))
        return false;
    GameData* gameData = GameData::getInstance();
    if (!gameData->getDbgMasterRead() && !gameData->checkMaster(type))
        return false;
    requestMasterDownload(type);
    return true;
}

// ---- import ---------------------------------------------------------------------------------

namespace {

// A static inside a function is created at its first use and shared by all LogoScene objects, so
// an observer can be set before a scene exists and stays until it is replaced. An empty function
// turns it off.
std::function<void(const LogoScene::PackageImport&)>& importObserver() {
    static std::function<void(const LogoScene::PackageImport&)> observer;
    return observer;
}

}  // namespace

void LogoScene::setImportObserver(std::function<void(const PackageImport&)> observer) {
    importObserver() = std::move(observer);
}

// Runs the import to its end within one call, without giving frames back as stepImport does, so
// the screen stands still meanwhile.
bool LogoScene::onParse(engine::HttpResponse* response, kMasterType type) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<char>& body = response->getResponseData();
    engine::logInfo("onParse[%d] response size[%ld]", type, static_cast<long>(body.size()));
    PackageImporter importer(type, body);
    while (!importer.step()) {
    }
    PackageImport report{type, body.size(), 0, 0, false};
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return reportImport(importer, report);
}

// Completes the caller's report with the row count and the result, then hands it to the observer,
// for failed imports as well. The returned flag picks the next step in the completion handlers.
bool LogoScene::reportImport(const PackageImporter& importer, PackageImport& report) {
    report.rows = importer.getRowCount();
    report.imported = importer.isImported();
    if (!report.imported) {
        engine::logError("onParse[%d] error: %s (取り込まず、以前のテーブルを保つ)", report.type,
                         importer.getError().c_str());
    }
    if (importObserver())
        importObserver()(report);
    return report.imported;
}

// ---- game state and hand-over ---------------------------------------------------------------

void LogoScene::initData() {
    engine::logInfo("[%s]", __PRETTY_FUNCTION__);
    if (done.none())
        engine::logAssertion(__FILE__, "initData", 138);
    GameData* gameData = GameData::getInstance();
    gameData->updateUserDefaultAppVer();
    gameData->setReady(true);
    gameData->init();
    NativeExt::AdNativeBridge::registerImobileNative();
    registerAd();
    // Set before the request so that both its answer and a resume can see it. Whichever comes
    // first clears it in requestCampaigns, and the other then does nothing. The time is ignored
    // here, and so is a failure.
    waitingForCampaignTime = true;
    engine::RefPtr<LogoScene> self(this);
    BKServerTimeUtil::getInstance()->getDiffFromServerTime(
        [self](bool, long) {
            if (self->waitingForCampaignTime)
                self->requestCampaigns();
        },
        kServerTimeTimeoutSeconds);
}

void LogoScene::requestCampaigns() {
    waitingForCampaignTime = false;
    // The manager keeps these callbacks; the scene lives until one of them replaces it.
    CrosslaneManager::getInstance()->getPopupInfo(
        BuildSettings::get().crosslaneAppId, [this] { moveScene(0); }, [this] { moveScene(0); });
}

void LogoScene::onMoveScene(long) {
    engine::logInfo("[%s]", __PRETTY_FUNCTION__);
    GameData* gameData = GameData::getInstance();
    const PlayerEntity& player = gameData->getPlayerInfo();
    // A gauge that reached its last part without moving on (the app was killed then).
    const int part =
        GameData::getStoryPartFromGaugePercentage(static_cast<int>(gameData->getPointGuagePercent()));
    // The missed stage change is made up for before the destination is chosen, since the stageId
    // read below may depend on it.
    if (!gameData->isGameCleared(player.charaId + 1) && part > 3) {
        gameData->setNextStage(false, BKUtils::TimeUtil::getNow() - player.firstPlayedAt,
                               player.totalCarePoint, gameData->getPlayerTotalTalkCount());
    }
    gameData->gameCleared = gameData->isGameCleared(gameData->getPlayerInfo().charaId + 1);

    // Stage 1 goes to the prologue, stage 2 to the tutorial and other stages to the main scene;
    // the argument given to moveScene plays no part.
    SceneKell::kSceneType destination = kSceneMain;
    if (gameData->getPlayerInfo().stageId == 1)
        destination = kScenePrologue;
    else if (gameData->getPlayerInfo().stageId == 2)
        destination = kSceneTutorialMain;
    SceneKell* next = SceneFactory::create(destination);
    if (!next)
        return ENGINE_ASSERT_LOG();
    gameData->returnWithCurtain = true;
    engine::Scene* wrapper = engine::Scene::create();
    wrapper->addChild(next);
    engine::Director::getInstance()->replaceScene(wrapper, 0.1f);
}
