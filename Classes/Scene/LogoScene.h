#pragma once

#include <bitset>
#include <cstddef>
#include <functional>
#include <memory>

#include "Data/kMasterType.h"
#include "DataModel/PackageImporter.h"
#include "SceneKell.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// The boot scene: synchronises the clock, downloads and imports every outdated master package,
// prepares the game state and the advertising, fetches the campaigns and hands over to the first
// scene of the player's stage.
class LogoScene : public SceneKell {
public:
    static constexpr const char* kLoadingFile = "csb/korvanto/UI/loading.csb";
    static constexpr int kServerTimeTimeoutSeconds = 5;

    ENGINE_CREATE_FUNC(LogoScene)
    LogoScene() { setSceneType(kSceneLogo); }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onMoveScene(long destination) override;

    // The package's file below the download base's "prd/".
    static const char* packageFileName(kMasterType type);
    void requestMasterDownload(kMasterType type);
    void onCompleteRequestMaster(engine::HttpClient* client, engine::HttpResponse* response);
    void onCompleteRequest(engine::HttpClient* client, engine::HttpResponse* response);
    // Imports a downloaded package. True only when every table of the package was replaced; on
    // any fault nothing is replaced and one line says why.
    static bool onParse(engine::HttpResponse* response, kMasterType type);

    // What one package import did, for a program that shows progress.
    struct PackageImport {
        kMasterType type;
        std::size_t bytes;  // the downloaded body
        std::size_t rows;   // over every table of the package
        double seconds;     // decoding and importing
        bool imported;
    };
    static void setImportObserver(std::function<void(const PackageImport&)> observer);
    bool checkMasterVersion(kMasterType type);
    void nextMasterDL();
    void initData();

private:
    void onServerTime(bool isSuccess, long diff);
    void onResumed();
    void requestCampaigns();
    // Imports a completed download with a body, over as many frames as its size asks for; `then`
    // hears whether it imported whole.
    void importDownload(engine::HttpResponse* response, kMasterType type, std::function<void(bool)> then);
    void stepImport();
    // Logs a failed import and tells the observer; whether it imported.
    static bool reportImport(const PackageImporter& importer, PackageImport& report);
    void showDownloadFailedMessage();

    static constexpr const char* kImportStepKey = "LogoScene::stepImport";
    struct RunningImport {
        PackageImporter importer;
        PackageImport report;
        std::function<void(bool)> then;
    };
    std::unique_ptr<RunningImport> runningImport;

    kMasterType currentPackage = kMasterTypeMaster;
    std::bitset<kMasterTypeCount> done;
    bool serverTimeAnswered = false;
    // The second server-time request, after which the campaigns are fetched, has not answered.
    // A return to the foreground supersedes it, and then the resume hook goes on in its place.
    bool waitingForCampaignTime = false;
};
