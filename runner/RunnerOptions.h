#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What sparvo-play is asked to do, from its command line.
struct RunnerOptions {
    std::string dataDir;       // the player's save folder; empty: chosen by the run (see Runner)
    std::string settingsFile;  // empty: the development settings
    std::string serverUrl;     // empty: start the embedded content server
    std::string contentDir;    // the embedded server's packages are built from it; empty: the program's own
    int serverPort = 0;        // the embedded server's; 0: a free one
    bool headless = true;      // no window; also where there is no display
    bool virtualClock = true;  // by default virtual when headless, real in a window
    std::optional<double> startTime;  // of the virtual clock, seconds since the epoch
    std::string scriptFile;           // "-" for standard input; empty: the demo script
    bool watch = false;  // re-pack and boot again when the content changes; standard input read as it comes
    std::string screenshotsDir;
    std::string logFile;      // every log line; standard error shows warnings and errors
    bool verbose = false;     // standard error shows info lines too
    std::string hostLogFile;  // one JSON line per host call
    std::string appVersion;   // the installed app's version the desktop host reports
    std::string browser;      // renders the web view's pages; empty: chromium on the PATH

    // Drawing one scene file instead of running the game.
    std::string renderFile;  // the scene file's asset name
    std::string renderOut;   // the PNG
    std::string animation;   // played before drawing; empty: the file as loaded
    int animationFrame = 0;  // frames into the animation

    // The options, or nothing when the program ends here with `status`: after --help (the help on
    // `out`) or after a bad command line (the fault and the usage line on `err`), as CommandLine does.
    static std::optional<RunnerOptions> fromCommandLine(const std::vector<std::string>& arguments,
                                                        std::ostream& out, std::ostream& err, int& status);
    static std::string defaultDataDir();
    // The settings file given, else the development settings.
    std::string settingsPath() const;
};
