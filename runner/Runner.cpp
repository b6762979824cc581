#include "Runner.h"

#include <engine/AssetManager.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/HttpClient.h>
#include <engine/HttpNetworkTransport.h>
#include <engine/InstallLayout.h>
#include <engine/UrlOpener.h>
#include <host/DesktopHost.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "AppDelegate.h"
#include "ClockPublishingTransport.h"
#include "ContentServer.h"
#include "DesktopUrlOpener.h"
#include "FrameLoop.h"
#include "GameWindow.h"
#include "RunLog.h"
#include "Scene/LogoScene.h"
#include "SceneKell.h"
#include "SceneShots.h"
#include "SceneTypeNames.h"
#include "ScriptParser.h"
#include "ScriptRunner.h"
#include "StageCapture.h"
#include "Utils/BuildSettings.h"

namespace {

std::string isoTime(double epochSeconds) {
    const std::time_t seconds = static_cast<std::time_t>(std::llround(epochSeconds));
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &fields);
    return text;
}

std::string folderUrl(std::string url) {
    if (!url.ends_with('/'))
        url += '/';
    return url;
}

}  // namespace

Runner::Runner(RunnerOptions options, std::ostream& out, std::ostream& err)
    : options(std::move(options)), out(out), err(err), capture(std::make_unique<StageCapture>()) {}

Runner::~Runner() = default;

std::string Runner::demoScript(bool virtualClock) {
    std::string script =
        "# The boot downloads and imports the sample game and hands over; then a spell away, and back.\n"
        "until scene logo within 5s\n"
        "screenshot boot.png\n"
        "until scene prologue within 60s\n"
        "state\n";
    script += virtualClock ? "away 2h\n" : "background\nwait 1s\nforeground\n";
    script += "wait 2s\nstate\n";
    return script;
}

int Runner::fail(int status, const std::string& message) {
    err << "sparvo-play: " << message << std::endl;
    return status;
}

bool Runner::loadScript(std::vector<ScriptCommand>& commands) {
    std::string text;
    if (options.scriptFile.empty()) {
        // In a window the player plays until the window closes.
        text = options.headless ? demoScript(options.virtualClock) : "wait 3650d\n";
    } else if (options.scriptFile == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(options.scriptFile, std::ios::binary);
        if (!in) {
            err << "sparvo-play: cannot read the script " << options.scriptFile << std::endl;
            return false;
        }
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string error;
    auto parsed = ScriptParser::parse(text, error);
    if (!parsed) {
        const std::string source = options.scriptFile.empty()  ? "the demo script"
                                   : options.scriptFile == "-" ? "standard input"
                                                               : options.scriptFile;
        err << "sparvo-play: " << source << ", " << error << std::endl;
        return false;
    }
    commands = std::move(*parsed);
    return true;
}

bool Runner::prepareDataFolder() {
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error || !std::filesystem::is_directory(options.dataDir)) {
        err << "sparvo-play: cannot use the data folder " << options.dataDir << ": "
            << (error ? error.message() : "not a folder") << std::endl;
        return false;
    }
    if (!options.dataDir.ends_with('/'))
        options.dataDir += '/';
    return true;
}

std::string Runner::settingsPath() const {
    return options.settingsFile.empty() ? BuildSettings::developmentSettingsPath() : options.settingsFile;
}

void Runner::connectContentServer(ContentServer& server, ServedContent& served) {
    if (!options.serverUrl.empty()) {
        BuildSettings::useServer(folderUrl(options.serverUrl));
        out << "sparvo-play: content server " << folderUrl(options.serverUrl) << std::endl;
        return;
    }
    const std::string program = ContentServer::findProgram();
    if (program.empty()) {
        err << "sparvo-play: no " << ContentServer::kProgramName << " beside this program; running offline"
            << std::endl;
        return;
    }
    if (!served.build(options.contentDir)) {
        err << "sparvo-play: the content in " << options.contentDir
            << " does not pack (the log says why); running offline" << std::endl;
        return;
    }
    std::vector<std::string> arguments = {"--settings", settingsPath(), "--port",
                                          "0",          "--root",       served.folder()};
    if (options.virtualClock) {
        // The server answers the run's own clock, so that a virtual run stays repeatable and "away" holds.
        arguments.insert(arguments.end(), {"--time-file", served.clockFile()});
        engine::HttpClient::getInstance()->setTransport(std::make_unique<ClockPublishingTransport>(
            std::make_unique<engine::HttpNetworkTransport>(), served));
    }
    if (!server.start(program, arguments)) {
        err << "sparvo-play: the content server did not start (the log says why); running offline"
            << std::endl;
        return;
    }
    BuildSettings::useServer(server.baseUrl());
    out << "sparvo-play: content server " << server.baseUrl() << " serving " << options.contentDir
        << std::endl;
}

int Runner::run() {
    if (options.contentDir.empty())
        options.contentDir = engine::InstallLayout::contentDir();
    std::vector<ScriptCommand> commands;
    if (!loadScript(commands))
        return kExitUsage;
    RunLog log;
    if (!log.open(options.logFile))
        return fail(kExitUsage, "cannot write the log file " + options.logFile);
    if (!prepareDataFolder())
        return kExitUsage;
    if (!BuildSettings::load(settingsPath()))
        return fail(kExitUsage, "cannot use the settings file " + settingsPath() + " (the log says why)");
    if (!std::filesystem::is_directory(options.contentDir))
        return fail(kExitUsage, "no content folder " + options.contentDir);
    if (options.headless && options.scriptFile.empty() && options.screenshotsDir.empty())
        options.screenshotsDir = options.dataDir + "screenshots";
    if (!options.screenshotsDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.screenshotsDir, error);
        if (error)
            return fail(kExitUsage, "cannot make the screenshot folder " + options.screenshotsDir);
    }

    out << "sparvo-play: data folder " << options.dataDir << std::endl;
    const double start = options.startTime.value_or(static_cast<double>(std::time(nullptr)));
    if (options.virtualClock) {
        engine::Clock::getInstance().useVirtualTime(start);
    } else {
        engine::Clock::getInstance().useRealTime();
    }
    engine::FileUtils::getInstance()->setWritablePath(options.dataDir);
    engine::AssetManager::getInstance().setRoot(engine::InstallLayout::assetDir());

    ServedContent served;
    ContentServer server;
    connectContentServer(server, served);

    int packagesImported = 0;
    // The observer points into this run; it goes with it on every way out.
    struct ObserverScope {
        ~ObserverScope() { LogoScene::setImportObserver(nullptr); }
    } observerScope;
    LogoScene::setImportObserver([&](const LogoScene::PackageImport& report) {
        std::string name = LogoScene::packageFileName(report.type);
        name = name.substr(0, name.find('.'));
        char line[160];
        std::snprintf(line, sizeof line, "sparvo-play: package %s: %zu bytes, %zu rows, %.3f s%s",
                      name.c_str(), report.bytes, report.rows, report.seconds,
                      report.imported ? "" : ", not imported");
        out << line << std::endl;
        if (report.imported)
            ++packagesImported;
    });

    host::DesktopHost desktopHost{host::DesktopHost::Settings{}};
    host::HostActivity::install(&desktopHost);
    AppDelegate app;
    if (!app.launch()) {
        host::HostActivity::install(nullptr);
        return fail(kExitFailed, "the game did not launch");
    }

    GameWindow window;
    const bool windowed = !options.headless && window.open();
    if (!options.headless && !windowed)
        err << "sparvo-play: no window could be opened; running headless" << std::endl;
    // Addresses the game opens are printed; in a window they also go to the desktop's browser.
    DesktopUrlOpener urlOpener(out, windowed);
    struct OpenerScope {
        ~OpenerScope() { engine::UrlOpener::setOpener(nullptr); }
    } openerScope;
    engine::UrlOpener::setOpener([&urlOpener](const std::string& url) { urlOpener.open(url); });
    bool windowClosed = false;
    SceneShots shots(*capture, options.screenshotsDir);

    FrameLoop loop(options.virtualClock);
    loop.setAfterFrame([&] {
        server.pump();
        shots.afterFrame();
        if (windowed && !window.update()) {
            windowClosed = true;
            FrameLoop::requestStop();
        }
    });
    ScriptRunner script({loop, app, desktopHost, *capture, options.screenshotsDir}, out);
    const ScriptRunner::Result result = script.run(commands);
    if (result == ScriptRunner::Result::Failed)
        err << "sparvo-play: " << script.failure() << std::endl;
    if (result == ScriptRunner::Result::Interrupted && !windowClosed)
        err << "sparvo-play: interrupted" << std::endl;
    const SceneKell* scene = SceneKell::getRunningSceneKell();
    const std::string sceneReached = scene ? SceneTypeNames::name(scene->getSceneType()) : "none";
    // As a phone does when the app is closed: the game saves on its way to the background.
    if (!script.isInBackground())
        app.applicationDidEnterBackground();
    host::HostActivity::install(nullptr);

    out << "sparvo-play: packages imported: " << packagesImported << "; scene reached: " << sceneReached
        << "; errors logged: " << log.errorCount() << "; " << loop.frameCount() << " frames, "
        << loop.elapsedSeconds() << " s; device clock at " << isoTime(engine::Clock::getInstance().wallTime())
        << std::endl;
    if (shots.count() > 0)
        out << "sparvo-play: " << shots.count() << " screenshots in " << options.screenshotsDir << std::endl;
    switch (result) {
        case ScriptRunner::Result::Failed:
            return kExitFailed;
        case ScriptRunner::Result::Interrupted:
            return windowClosed ? kExitDone : kExitInterrupted;
        case ScriptRunner::Result::Finished:
        case ScriptRunner::Result::Quit:
            break;
    }
    return kExitDone;
}
