#pragma once

#include <optional>
#include <string>
#include <vector>

// What sparvo-play is asked to do, from its command line.
struct RunnerOptions {
    std::string dataDir;              // the player's save folder
    std::string settingsFile;         // empty: the development settings
    std::string serverUrl;            // empty: start the embedded content server
    std::string contentDir;           // the sample content the embedded server's packages are built from
    bool headless = true;             // no window; also where there is no display
    bool virtualClock = true;         // by default virtual when headless, real in a window
    std::optional<double> startTime;  // of the virtual clock, seconds since the epoch
    std::string scriptFile;           // "-" for standard input; empty: the demo script
    std::string screenshotsDir;
    std::string logFile;
    bool helpRequested = false;

    // The options, or nothing and `error` saying what is wrong.
    static std::optional<RunnerOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string usage();
    // ISO 8601 ("2027-01-01", "2027-01-01T09:30:00+09:00"; no zone is local time) or epoch seconds.
    static std::optional<double> parseTime(const std::string& text);
    static std::string defaultDataDir();
};
