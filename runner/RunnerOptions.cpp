#include "RunnerOptions.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <map>

#include "GameWindow.h"

namespace {

std::optional<long long> wholeNumber(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

// "Z", "+09:00", "-0530", or nothing; the offset east of UTC in seconds.
std::optional<long> zoneOffset(const std::string& zone) {
    if (zone == "Z")
        return 0;
    if (zone.size() != 6 && zone.size() != 5)
        return std::nullopt;
    if (zone[0] != '+' && zone[0] != '-')
        return std::nullopt;
    const std::string digits = zone.size() == 6 ? zone.substr(1, 2) + zone.substr(4, 2) : zone.substr(1);
    if (zone.size() == 6 && zone[3] != ':')
        return std::nullopt;
    const auto hhmm = wholeNumber(digits);
    if (!hhmm || digits.size() != 4 || *hhmm / 100 > 23 || *hhmm % 100 > 59)
        return std::nullopt;
    const long seconds = static_cast<long>(*hhmm / 100 * 3600 + *hhmm % 100 * 60);
    return zone[0] == '-' ? -seconds : seconds;
}

}  // namespace

std::optional<double> RunnerOptions::parseTime(const std::string& text) {
    if (const auto epoch = wholeNumber(text); epoch && *epoch >= 0)
        return static_cast<double>(*epoch);
    std::tm fields{};
    const char* rest = strptime(text.c_str(), "%Y-%m-%d", &fields);
    if (!rest)
        return std::nullopt;
    if (*rest == 'T') {
        const char* afterMinutes = strptime(rest + 1, "%H:%M", &fields);
        if (!afterMinutes)
            return std::nullopt;
        rest = *afterMinutes == ':' ? strptime(afterMinutes, ":%S", &fields) : afterMinutes;
        if (!rest)
            return std::nullopt;
    }
    const std::string zone = rest;
    if (zone.empty()) {
        fields.tm_isdst = -1;
        const std::time_t local = std::mktime(&fields);
        return local == -1 ? std::nullopt : std::optional<double>(static_cast<double>(local));
    }
    const auto offset = zoneOffset(zone);
    if (!offset)
        return std::nullopt;
    return static_cast<double>(timegm(&fields) - *offset);
}

std::string RunnerOptions::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/sparvo/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/sparvo/";
    return "./sparvo-data/";
}

std::string RunnerOptions::usage() {
    return "usage: sparvo-play [options]\n"
           "Runs the game against its own content server, in a window where there is a display, else\n"
           "headless; plays a script (headless without one: a short demo), then prints a summary.\n"
           "  --data DIR        the player's save folder (default: " +
           defaultDataDir() +
           ")\n"
           "  --settings FILE   build settings (default: the development settings)\n"
           "  --server URL      an external content server instead of the embedded one\n"
           "  --content DIR     the sample content for the embedded server's packages\n"
           "  --headless        no window, even where there is a display\n"
           "  --clock real|virtual\n"
           "                    engine clock: virtual runs as fast as it can and repeatably (the\n"
           "                    default headless), real paces the frames to 60 a second (the default\n"
           "                    in a window)\n"
           "  --start TIME      the virtual clock's start: ISO 8601 (2027-01-01T09:00:00+09:00) or\n"
           "                    seconds since the epoch (default: now)\n"
           "  --script FILE     the script to play, - for standard input\n"
           "  --screenshots DIR a PNG at every scene change, and where \"screenshot\" writes (headless\n"
           "                    demo default: DATA/screenshots)\n"
           "  --log FILE        the engine log, every level, to FILE instead of standard error\n"
           "  --help            this text\n"
           "Script commands, one a line (# starts a comment line); durations like 500ms, 5s, 10m, 2h, 3d:\n"
           "  wait DURATION                   run the game for that long\n"
           "  until scene TYPE [within DURATION]\n"
           "                                  wait for the scene (default bound 30s); types: logo,\n"
           "                                  prologue, tutorial, main, chance, story, album, setting\n"
           "  tap NAME                        tap a visible node by name, \"a/b\" path or \"//\" pattern\n"
           "  touch X Y                       tap at a point of the design area\n"
           "  background | foreground         leave the screen, come back\n"
           "  away DURATION                   background, move the virtual clock, foreground\n"
           "  video ok|fail|cancel            how the next rewarded video ends\n"
           "  answer review|share CODE        answer the open review dialog or share\n"
           "  screenshot FILE                 a PNG of the screen\n"
           "  state                           the game's state as one JSON line\n"
           "  quit                            end the run here\n";
}

std::optional<RunnerOptions> RunnerOptions::parse(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    RunnerOptions options;
    bool headlessAsked = false;
    std::string clock;  // empty: the default of the mode
    options.dataDir = defaultDataDir();
    options.contentDir = SPARVO_CONTENT_DIR;
    const std::map<std::string, std::string*> textOptions = {
        {"--data", &options.dataDir},      {"--settings", &options.settingsFile},
        {"--server", &options.serverUrl},  {"--content", &options.contentDir},
        {"--script", &options.scriptFile}, {"--screenshots", &options.screenshotsDir},
        {"--log", &options.logFile},
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.helpRequested = true;
            continue;
        }
        if (argument == "--headless") {
            headlessAsked = true;
            continue;
        }
        const auto textOption = textOptions.find(argument);
        if (textOption == textOptions.end() && argument != "--clock" && argument != "--start") {
            error = "unknown option " + argument;
            return std::nullopt;
        }
        if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
            error = argument + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        bool valid = true;
        if (textOption != textOptions.end()) {
            *textOption->second = value;
        } else if (argument == "--clock") {
            valid = value == "virtual" || value == "real";
            clock = value;
        } else {
            options.startTime = parseTime(value);
            valid = options.startTime.has_value();
        }
        if (!valid) {
            error = "bad value for " + argument + ": " + value;
            return std::nullopt;
        }
    }
    options.headless = headlessAsked || !GameWindow::displayAvailable();
    options.virtualClock = clock.empty() ? options.headless : clock == "virtual";
    if (options.startTime && !options.virtualClock) {
        error = "--start sets the virtual clock; it cannot go with --clock real";
        return std::nullopt;
    }
    if (!options.serverUrl.empty() && !options.serverUrl.starts_with("http://") &&
        !options.serverUrl.starts_with("https://")) {
        error = "--server takes an http:// or https:// URL";
        return std::nullopt;
    }
    return options;
}
