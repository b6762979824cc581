/*
 * Carries one run from options to exit status. It turns the options into a script, a locked save
 * folder and a content server, points the engine's shared objects at things local to the run,
 * launches the game and lets the script step a frame loop. Between frames a hook reloads edited
 * content, pumps the server, prints downloads and updates the window. The order matters: log
 * before settings, data folder before lock, transport and host before launch. Several locals are
 * referred to by the engine or by lambdas, so what is declared later is undone first.
 */
#include "Runner.h"

#include <engine/AssetManager.h>
#include <engine/AudioEngine.h>
#include <engine/AutoreleasePool.h>
#include <engine/ChromiumBrowser.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/HttpClient.h>
#include <engine/HttpNetworkTransport.h>
#include <engine/InstallLayout.h>
#include <engine/MixerAudioOutput.h>
#include <engine/PrintableText.h>
#include <engine/TextureCache.h>
#include <engine/UrlOpener.h>
#include <engine/WebView.h>
#include <engine/WholeFile.h>
#include <host/DesktopHost.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "AppDelegate.h"
#include "ClockPublishingTransport.h"
#include "ContentServer.h"
#include "ContentWatcher.h"
#include "DataModel/DAO/sqliteDAO.h"
#include "DemoPlayer.h"
#include "DesktopUrlOpener.h"
#include "FrameLoop.h"
#include "GameWindow.h"
#include "HostCallLog.h"
#include "HttpPageBrowser.h"
#include "RunLog.h"
#include "SaveFolderLock.h"
#include "Scene/LogoScene.h"
#include "SceneKell.h"
#include "SceneShots.h"
#include "SceneTypeNames.h"
#include "ScriptParser.h"
#include "ScriptRunner.h"
#include "StageCapture.h"
#include "Utils/BuildSettings.h"
#include "Utils/RandomUtil.h"
#include "WatchedAssets.h"

namespace {

// Detaches the sound output from the engine before closing it, however the run ends.
class WindowSound {
public:
    WindowSound() = default;
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;
    // The destructor body runs before `output` is destroyed, so the engine drops its bare pointer
    // while the object still exists. With nothing attached the engine is left alone.
    ~WindowSound() {
        if (output)
            engine::AudioEngine::getInstance()->setOutput(nullptr);
    }
    void attach(std::unique_ptr<engine::MixerAudioOutput> opened) {
        output = std::move(opened);
        engine::AudioEngine::getInstance()->setOutput(output.get());
    }

private:
    std::unique_ptr<engine::MixerAudioOutput> output;
};

// UTC text for the summary, rounded to the nearest second: 0.6 gives 1970-01-01T00:00:01Z. For
// four-digit years that is 20 characters, well within the buffer.
std::string isoTime(double epochSeconds) {
    const std::time_t seconds = static_cast<std::time_t>(std::llround(epochSeconds));
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &fields);
    return text;
}

// Adds a closing slash only where there is none, so "/game" and "/game/" both give "/game/".
std::string folderUrl(std::string url) {
    if (!url.ends_with('/'))
        url += '/';
    return url;
}

}  // namespace

Runner::Runner(RunnerOptions options, std::ostream& out, std::ostream& err,
               std::unique_ptr<engine::HttpTransport> network)
    : options(std::move(options)),
      out(out),
      err(err),
      capture(std::make_unique<StageCapture>()),
      network(network ? std::move(network) : std::make_unique<engine::HttpNetworkTransport>()) {}

Runner::~Runner() = default;

std::string Runner::demoScript(bool virtualClock) {
    std::string script =
        "# The boot downloads and imports the sample game and hands the new player over to the room.\n"
        "until scene logo within 5s\n"
        "screenshot boot.png\n"
        "until scene main within 60s\n"
        "until visible garbage_1 within 5m\n"
        "screenshot room.png\n"
        "# A spell away, and back: items have piled up meanwhile.\n";
    // `away` moves the virtual clock, which a real one cannot do, so there the spell is a
    // one-second trip to the background and only one item gets tapped afterwards.
    script += virtualClock ? "away 2h\n" : "background\nwait 1s\nforeground\n";
    script += "wait 3s\nscreenshot back.png\n";
    // Only the virtual clock's spell away is long enough for a pile to tap through.
    script += virtualClock
                  ? "# Taps send the character to the items, one after the other; each earns points.\n"
                    "tap garbage_1\n"
                    "wait 1s\n"
                    "tap garbage_2\n"
                    "wait 1s\n"
                    "tap garbage_3\n"
                  : "# A tap sends the character to the item; it earns points.\n"
                    "tap garbage_1\n";
    script +=
        "wait 4s\n"
        "screenshot tending.png\n"
        "wait 20s\n"
        "screenshot points.png\n"
        "state\n";
    return script;
}

// Decides three things for run(): the temporary save folder, the default screenshot folder and the
// start in the room. A script given by name or as "-" switches all three off, and so does a run
// that is not headless.
bool Runner::playsTheDemo() const {
    return options.headless && options.scriptFile.empty();
}

int Runner::fail(int status, const std::string& message) {
    err << "sparvo-play: " << message << std::endl;
    return status;
}

// Picks the script by source: endless play for a window without one, the demo text when headless,
// nothing yet for a watched standard input, else the whole input or file. On false the reason has
// been printed and `commands` is unchanged.
bool Runner::loadScript(std::vector<ScriptCommand>& commands) {
    std::string text;
    if (options.scriptFile.empty() && !options.headless) {
        // In a window the player plays until the window closes: a wait nobody wrote, so not echoed.
        ScriptCommand untilClosed;
        untilClosed.kind = ScriptCommand::Kind::Wait;
        untilClosed.seconds = kWindowPlaySeconds;
        commands = {untilClosed};
        return true;
    }
    if (options.scriptFile.empty()) {
        text = demoScript(options.virtualClock);
    } else if (options.scriptFile == "-" && options.watch) {
        return true;  // read a line at a time as the run goes
    } else if (options.scriptFile == "-") {
        // A script from standard input is bounded as a script file is.
        std::vector<char> bytes(engine::WholeFile::kMaxHandWrittenBytes + 1);
        // The buffer is one byte longer than the limit, so a count above the limit proves the
        // input too big without reading the rest. A shorter input ends the read early, and
        // gcount() tells how much came.
        std::cin.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (static_cast<size_t>(std::cin.gcount()) > engine::WholeFile::kMaxHandWrittenBytes) {
            err << "sparvo-play: the script on standard input is larger than "
                << engine::WholeFile::kMaxHandWrittenBytes << " bytes" << std::endl;
            return false;
        }
        text.assign(bytes.data(), static_cast<size_t>(std::cin.gcount()));
    } else {
        std::string why;
        std::optional<std::string> read =
            engine::WholeFile::read(options.scriptFile, engine::WholeFile::kMaxHandWrittenBytes, why);
        if (!read) {
            err << "sparvo-play: cannot read the script " << options.scriptFile << ": " << why << std::endl;
            return false;
        }
        text = std::move(*read);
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

// Leaves options.dataDir absolute and ending in a slash, which run() relies on when it appends
// file names straight to it. It must therefore run before the lock, the screenshot folder and the
// writable path are derived from that value.
bool Runner::prepareDataFolder() {
    bool temporary = false;
    if (options.dataDir.empty() && playsTheDemo()) {
        // The demo goes away for hours; the player's own save stays as it is.
        std::string pattern = (std::filesystem::temp_directory_path() / "sparvo-demo-XXXXXX").string();
        // mkdtemp creates the folder and writes its name over the XXXXXX in place, so `pattern`
        // then holds the real path.
        if (!mkdtemp(pattern.data())) {
            err << "sparvo-play: cannot make a temporary data folder: " << std::strerror(errno) << std::endl;
            return false;
        }
        options.dataDir = pattern;
        temporary = true;
    } else if (options.dataDir.empty()) {
        options.dataDir = RunnerOptions::defaultDataDir();
    }
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error || !std::filesystem::is_directory(options.dataDir)) {
        err << "sparvo-play: cannot use the data folder " << options.dataDir << ": "
            << (error ? error.message() : "not a folder") << std::endl;
        return false;
    }
    // The game reads a relative name as a packaged asset, so the writable folder must be absolute.
    options.dataDir = std::filesystem::absolute(options.dataDir).lexically_normal().string();
    if (!options.dataDir.ends_with('/'))
        options.dataDir += '/';
    out << "sparvo-play: data folder " << options.dataDir
        << (temporary ? " (new, for this demo alone; --data DIR plays in another)" : "") << std::endl;
    return true;
}

// The raw pointer is taken before the report is moved to the HTTP client, since `report` is null
// afterwards. run() prints through `downloads` after its frames, so the report must stay the
// client's transport until the run ends.
void Runner::installTransport(std::unique_ptr<engine::HttpTransport> toNetwork) {
    auto report = std::make_unique<DownloadReport>(std::move(toNetwork));
    downloads = report.get();
    engine::HttpClient::getInstance()->setTransport(std::move(report));
}

// Each way through installs a transport, even offline, because run() uses `downloads` without
// testing it for null. `network` is moved out in doing so, which makes this a step to take once
// per Runner. Going offline is reported but does not end the run here.
void Runner::connectContentServer(ContentServer& server, ServedContent& served) {
    if (!options.serverUrl.empty()) {
        installTransport(std::move(network));
        BuildSettings::useServer(folderUrl(options.serverUrl));
        out << "sparvo-play: content server " << folderUrl(options.serverUrl) << std::endl;
        return;
    }
    const std::string program = ContentServer::findProgram();
    if (program.empty()) {
        installTransport(std::move(network));
        err << "sparvo-play: no " << ContentServer::kProgramName << " beside this program; running offline"
            << std::endl;
        return;
    }
    if (!served.build(options.contentDir)) {
        installTransport(std::move(network));
        err << "sparvo-play: the content in " << options.contentDir
            << " does not pack (the log says why); running offline" << std::endl;
        return;
    }
    std::vector<std::string> arguments = {"--settings", options.settingsPath(),
                                          "--port",     std::to_string(options.serverPort),
                                          "--root",     served.folder()};
    if (options.virtualClock) {
        // The server answers the run's own clock, so that a virtual run stays repeatable and "away" holds.
        arguments.insert(arguments.end(), {"--time-file", served.clockFile()});
        installTransport(std::make_unique<ClockPublishingTransport>(std::move(network), served));
    } else {
        installTransport(std::move(network));
    }
    if (!server.start(program, arguments)) {
        err << "sparvo-play: the content server did not start (the log says why); running offline"
            << std::endl;
        return;
    }
    // The base URL is read only after a successful start, as the port may be a free one that was
    // not known before. When the start fails, the settings keep the address they had.
    BuildSettings::useServer(server.baseUrl());
    out << "sparvo-play: content server " << server.baseUrl() << " serving " << options.contentDir
        << std::endl;
}

std::unique_ptr<engine::WebBrowser> Runner::webBrowser() const {
    const std::string program = engine::ChromiumBrowser::find(options.browser);
    if (!program.empty())
        return std::make_unique<engine::ChromiumBrowser>(program);
    engine::log(engine::LogLevel::Warning, "runner: %s: the web view shows a box with the page's address",
                options.browser.empty() ? "no chromium on the PATH (--browser names one)"
                                        : ("no program " + options.browser).c_str());
    return std::make_unique<HttpPageBrowser>();
}

// Checks come first and effects later: a bad script, log file, settings file or content folder
// ends the run with kExitUsage before the save folder is made or locked. Later failures, such as
// the launch, give kExitFailed.
int Runner::run() {
    if (options.contentDir.empty())
        options.contentDir = engine::InstallLayout::contentDir();
    std::vector<ScriptCommand> commands;
    if (!loadScript(commands))
        return kExitUsage;
    // Opened before the settings are loaded, because the message for that failure sends the reader
    // to the log.
    RunLog log(err);
    if (!log.open(options.logFile, options.verbose))
        return fail(kExitUsage, "cannot write the log file " + options.logFile);
    if (!BuildSettings::load(options.settingsPath()))
        return fail(kExitUsage,
                    "cannot use the settings file " + options.settingsPath() + " (the log says why)");
    if (!std::filesystem::is_directory(options.contentDir))
        return fail(kExitUsage, "no content folder " + options.contentDir);
    FrameLoop loop(options.virtualClock);
    // The host log asks the loop for the elapsed time through a reference, so `loop` has to be
    // declared first and outlive it.
    HostCallLog hostLog([&loop] { return loop.elapsedSeconds(); });
    if (!options.hostLogFile.empty() && !hostLog.open(options.hostLogFile))
        return fail(kExitUsage, "cannot write the host log " + options.hostLogFile);
    if (!prepareDataFolder())
        return kExitUsage;
    // Held until the run ends, so that the save editor never writes under it.
    SaveFolderLock saveLock;
    switch (saveLock.acquire(options.dataDir)) {
        case SaveFolderLock::Outcome::Acquired:
            break;
        case SaveFolderLock::Outcome::HeldElsewhere:
            return fail(kExitUsage, "another run plays the save in " + options.dataDir);
        case SaveFolderLock::Outcome::Failed:
            return fail(kExitUsage, "cannot lock the save in " + options.dataDir);
    }
    // prepareDataFolder() has added the closing slash, so "/tmp/x/" gives "/tmp/x/screenshots".
    if (playsTheDemo() && options.screenshotsDir.empty())
        options.screenshotsDir = options.dataDir + "screenshots";
    if (!options.screenshotsDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.screenshotsDir, error);
        if (error)
            return fail(kExitUsage, "cannot make the screenshot folder " + options.screenshotsDir);
    }

    // Only the virtual clock uses this value; --start together with a real clock is refused while
    // the options are parsed.
    const double start = options.startTime.value_or(static_cast<double>(std::time(nullptr)));
    // Set for the run only: the in-process tests run the game again after it.
    struct DrawScope {
        ~DrawScope() { BKUtils::RandomUtil::clearSeed(); }
    } drawScope;
    // The seed is the start cut to whole seconds: 1798761600.7 seeds with 1798761600, so two
    // starts within the same second share their draws.
    if (options.virtualClock) {
        engine::Clock::getInstance().useVirtualTime(start);
        // The weighted draws and the items' wandering would come from the system's random device;
        // seeded from the start time, as the clock seeds lrand48, they repeat with the rest of the run.
        BKUtils::RandomUtil::seedDraws(static_cast<std::uint32_t>(start));
    } else {
        engine::Clock::getInstance().useRealTime();
    }
    engine::FileUtils::getInstance()->setWritablePath(options.dataDir);
    WatchedAssets watchedAssets;
    // When the watched assets cannot be built, the installed ones are used and an asset edit no
    // longer triggers a rebuild of them, though the content is still packed again.
    const bool assetsWatched =
        options.watch && watchedAssets.build(options.contentDir, options.settingsPath());
    engine::AssetManager::getInstance().setRoot(assetsWatched ? watchedAssets.folder()
                                                              : engine::InstallLayout::assetDir());

    ServedContent served;
    ContentServer server;
    connectContentServer(server, served);
    // With an external server or no server program `served` was never built, so there would be
    // nothing to re-pack when a file changes.
    ContentWatcher watcher;
    if (options.watch && (served.folder().empty() || !watcher.watch(options.contentDir)))
        return fail(kExitFailed, "--watch needs the embedded content server serving " + options.contentDir);

    int packagesImported = 0;
    // The observer points into this run; it goes with it on every way out.
    struct ObserverScope {
        // The lambda below captures `packagesImported` by reference; declared after the counter,
        // this scope clears the observer before the counter goes.
        ~ObserverScope() { LogoScene::setImportObserver(nullptr); }
    } observerScope;
    LogoScene::setImportObserver([&](const LogoScene::PackageImport& report) {
        // The package's download line comes first.
        downloads->print(out);
        // Cuts the file name at its first dot: "room.tar.gz" would print as "room". A name without
        // a dot is kept whole, since find() then returns npos.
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

    host::DesktopHost::Settings hostSettings;
    hostSettings.appVersion = options.appVersion;
    host::DesktopHost desktopHost{hostSettings};
    if (!options.hostLogFile.empty())
        hostLog.attach(desktopHost);
    // Installed before the launch so that host calls made while launching find it. It points to a
    // local, so both ways out below, the failed launch and the normal end, take it away again.
    host::HostActivity::install(&desktopHost);
    // Only a save that this run makes is moved to the room for the demo; a player's own stays as it is.
    const bool newSave = !std::filesystem::exists(options.dataDir + sqliteDAO::databaseFileName());
    // The save file was looked for above because launching may create it; afterwards a new save
    // and an old one could not be told apart.
    AppDelegate app;
    if (!app.launch()) {
        host::HostActivity::install(nullptr);
        return fail(kExitFailed, "the game did not launch");
    }
    if (playsTheDemo() && newSave)
        DemoPlayer::startInRoom();

    GameWindow window;
    const bool windowed = !options.headless && window.open();
    if (!options.headless && !windowed)
        err << "sparvo-play: no window could be opened; running headless" << std::endl;
    // A player at the window closes interstitials; a headless run has nobody to.
    if (windowed)
        desktopHost.setInterstitialSeconds(std::nullopt);
    // Addresses the game opens are printed; in a window they also go to the desktop's browser.
    DesktopUrlOpener urlOpener(out, windowed);
    struct OpenerScope {
        ~OpenerScope() { engine::UrlOpener::setOpener(nullptr); }
    } openerScope;
    engine::UrlOpener::setOpener([&urlOpener](const std::string& url) { urlOpener.open(url); });
    // The web view's pages come from the content server like the packages, rendered by Chromium.
    const std::unique_ptr<engine::WebBrowser> browser = webBrowser();
    // WebView is given a bare pointer; `browser` is declared earlier and so is still alive when
    // this scope clears it.
    struct BrowserScope {
        explicit BrowserScope(engine::WebBrowser* browser) { engine::WebView::setBrowser(browser); }
        ~BrowserScope() { engine::WebView::setBrowser(nullptr); }
    } browserScope(browser.get());
    // The window plays the game's sounds; headless runs keep only the engine's record of them.
    WindowSound sound;
    if (windowed)
        sound.attach(engine::MixerAudioOutput::open());
    bool windowClosed = false;
    SceneShots shots(*capture, options.screenshotsDir);

    // Takes at most one change report per frame: edited assets are rebuilt first, then the content
    // is packed again, then the game goes back through the boot. A failure in either step returns
    // before the scene is replaced, so the game plays on. An asset edit goes on to the packing
    // step too, because the new pictures only show after the boot.
    const auto reloadWhenChanged = [&] {
        std::string changed;
        if (!options.watch || !watcher.takeChange(changed))
            return;
        if (assetsWatched && watchedAssets.isSource(changed)) {
            if (!watchedAssets.rebuild()) {
                if (windowed)
                    window.showNotice("The edited assets do not build: " + log.lastError() +
                                      "\nThe game stays on the last good pictures.");
                return;
            }
            // Scenes made after the boot load the pictures afresh.
            engine::TextureCache::getInstance()->removeAllTextures();
        }
        // Null means the packing failed; an empty list means it worked and found nothing to renew,
        // and the boot still follows.
        const auto renewed = served.rebuild(options.contentDir);
        if (!renewed) {
            // The packer has logged why; the window shows it too, where the designer looks.
            engine::log(engine::LogLevel::Warning,
                        "runner: the edited content does not pack (the line above says why); the game stays "
                        "on the last good content");
            if (windowed)
                window.showNotice("The edited content does not pack: " + log.lastError() +
                                  "\nThe game stays on the last good content.");
            return;
        }
        // Replaces a notice left by an earlier failed build with an empty one.
        if (windowed)
            window.showNotice("");
        std::string names;
        for (const std::string& name : *renewed)
            names += (names.empty() ? "" : ", ") + name;
        out << "sparvo-play: " << changed << " changed; re-packed " << (names.empty() ? "nothing new" : names)
            << "; back through the boot" << std::endl;
        engine::Scene* boot = engine::Scene::create();
        boot->addChild(LogoScene::create());
        engine::Director::getInstance()->replaceScene(boot, 0);
    };
    loop.setAfterFrame([&] {
        reloadWhenChanged();
        server.pump();
        downloads->print(out);
        desktopHost.showDueNotifications();
        shots.afterFrame();
        // update() returning false means the window was closed, which stops the loop. A stop also
        // reaches the end of the run as Interrupted, so `windowClosed` is what tells a closed
        // window from another interruption there.
        if (windowed && !window.update()) {
            windowClosed = true;
            FrameLoop::requestStop();
        }
    });
    ScriptRunner script({loop, app, desktopHost, *capture, options.screenshotsDir}, out);
    // When lines are read live, `commands` is empty: loadScript() left standard input unread for
    // runLines().
    const ScriptRunner::Result result =
        options.watch && options.scriptFile == "-" ? script.runLines(std::cin) : script.run(commands);
    if (result == ScriptRunner::Result::Failed)
        err << "sparvo-play: " << engine::PrintableText::of(script.failure()) << std::endl;
    if (result == ScriptRunner::Result::Interrupted && !windowClosed)
        err << "sparvo-play: interrupted" << std::endl;
    // Asked for before the game goes to the background, so the summary names the scene the script
    // ended in. Null, when no SceneKell is running, prints as "none".
    const SceneKell* scene = SceneKell::getRunningSceneKell();
    const std::string sceneReached = scene ? SceneTypeNames::name(*scene) : "none";
    // As a phone does when the app is closed: the game saves on its way to the background.
    if (!script.isInBackground())
        app.applicationDidEnterBackground();
    // Comes after the background step, because saving may still call the host; `desktopHost` is a
    // local and must not stay installed past the run.
    host::HostActivity::install(nullptr);
    downloads->print(out);
    // What the last frame's drawing handed over; no later frame drains it.
    engine::AutoreleasePool::getInstance().drain();

    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.2f s", loop.elapsedSeconds());
    out << "sparvo-play: packages imported: " << packagesImported << "; scene reached: " << sceneReached
        << "; errors logged: " << log.errorCount() << "; " << loop.frameCount() << " frames, " << elapsed
        << "; device clock at " << isoTime(engine::Clock::getInstance().wallTime()) << std::endl;
    // Adds the pictures taken at scene changes to those the script asked for; nothing is printed
    // for zero.
    if (const int written = shots.count() + script.screenshotCount(); written > 0) {
        out << "sparvo-play: " << written << (written == 1 ? " screenshot" : " screenshots") << " written"
            << (options.screenshotsDir.empty() ? "" : " to " + options.screenshotsDir) << std::endl;
    }
    // A closed window is the normal end of play and gives 0, while another interruption gives 130.
    // Finished and Quit both leave the switch for kExitDone.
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
