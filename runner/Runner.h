#pragma once

#include <engine/HttpTransport.h>
#include <engine/WebBrowser.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ContentServer.h"
#include "DownloadReport.h"
#include "RunnerOptions.h"
#include "ScreenCapture.h"
#include "ScriptCommand.h"
#include "ServedContent.h"

// One run of sparvo-play: sets up the engine, the content server and the desktop host, launches the
// game, plays the script, sends the game to the background so that it saves, and prints a summary.
class Runner {
public:
    static constexpr int kExitDone = 0;
    static constexpr int kExitFailed = 1;  // a script step failed or the game did not launch
    static constexpr int kExitUsage = 2;   // bad options, script or files
    static constexpr int kExitInterrupted = 130;
    // The window plays until it is closed: ten years stand for that.
    static constexpr double kWindowPlaySeconds = 3650.0 * 24 * 3600;

    // `network` fetches the game's transfers; null: the real network.
    Runner(RunnerOptions options, std::ostream& out, std::ostream& err,
           std::unique_ptr<engine::HttpTransport> network = nullptr);
    ~Runner();

    // The exit status.
    int run();
    // The script played headless when none is given: the room, a spell away, and a minute of play.
    static std::string demoScript(bool virtualClock);

private:
    bool playsTheDemo() const;
    bool loadScript(std::vector<ScriptCommand>& commands);
    // The folder given, else a new temporary one for the headless demo, else the user's own.
    bool prepareDataFolder();
    // The external server, else the embedded one; offline, with a note, when neither is there.
    void connectContentServer(ContentServer& server, ServedContent& served);
    // Every transfer goes through the download report, on the way to the network.
    void installTransport(std::unique_ptr<engine::HttpTransport> toNetwork);
    int fail(int status, const std::string& message);
    // Chromium where there is one, else pages only fetched.
    std::unique_ptr<engine::WebBrowser> webBrowser() const;

    RunnerOptions options;
    std::ostream& out;
    std::ostream& err;
    std::unique_ptr<ScreenCapture> capture;
    std::unique_ptr<engine::HttpTransport> network;
    DownloadReport* downloads = nullptr;  // owned by the HTTP client
};
