/*
 * Turns a command line into checked RunnerOptions, or into an exit status when the run should not
 * go on. `Arguments` binds the option texts to its fields; the parser checks the values one at a
 * time, and finish() then settles what depends on several of them or on the display: headless,
 * clock and start time. The help is wrapped by HelpFormatter and ends with the script commands.
 */
#include "RunnerOptions.h"

#include <host/DesktopHost.h>

#include <cstdlib>
#include <sstream>

#include "CommandLine.h"
#include "GameWindow.h"
#include "OptionValue.h"
#include "Utils/BuildSettings.h"

// An unset and an empty variable count the same. XDG_DATA_HOME=/data gives /data/sparvo/; with
// neither variable the folder is relative to the working directory, and Runner makes it absolute.
std::string RunnerOptions::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/sparvo/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/sparvo/";
    return "./sparvo-data/";
}

std::string RunnerOptions::settingsPath() const {
    return settingsFile.empty() ? BuildSettings::developmentSettingsPath() : settingsFile;
}

namespace {

constexpr const char* kProgram = "sparvo-play";

constexpr const char* kDescription =
    "Runs the game against its own content server, in a window where there is a display, else\n"
    "headless; plays a script (headless without one: a short demo), then prints a summary.\n"
    "With --render it draws one scene file into a PNG instead.";

// Help text only: ScriptParser does the parsing, so a command changed there has to be changed here
// as well.
constexpr const char* kScriptCommands =
    "Script commands, one a line (# starts a comment line); durations like 500ms, 5s, 10m, 2h, 3d:\n"
    "  wait DURATION                   run the game for that long\n"
    "  until scene TYPE [within DURATION]\n"
    "                                  wait for the scene (default bound 30s); types: logo,\n"
    "                                  prologue, tutorial, main, chance, story, album, setting\n"
    "  until visible NAME [within DURATION]\n"
    "                                  wait for a node to be visible (default bound 30s)\n"
    "  tap NAME                        tap a visible node by name, \"a/b\" path or \"//\" pattern\n"
    "  touch X Y                       tap at a point of the design area\n"
    "  nodes                           list the visible nodes: path, kind, centre\n"
    "  background | foreground         leave the screen, come back\n"
    "  away DURATION                   background, move the virtual clock, foreground\n"
    "  video ok|fail|cancel            how the next rewarded video ends\n"
    "  answer review|share CODE        answer the open review dialog or share\n"
    "  answer message|video|interstitial\n"
    "                                  press the close button of the newest message box, the\n"
    "                                  playing video or the interstitial\n"
    "  type TEXT                       type into the text field on screen, at its cursor\n"
    "  screenshot FILE                 a PNG of the screen\n"
    "  state                           the game's state as one JSON line\n"
    "  quit                            end the run here";

// Descriptions get the width that is left beside the names: 100 - 22 = 78 characters.
constexpr std::size_t kNameColumn = 22;
constexpr std::size_t kHelpWidth = 100;

// Option lines as "--name VALUE", their texts wrapped to the help's width.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter() { column_width(kNameColumn); }

    // A type size of 0 marks a flag, which takes no value; other options show their type name, as
    // in "--data DIR". Unlike the base class, this adds no notes on defaults, needs or excludes.
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_type_size() == 0 ? "" : " " + option->get_type_name();
    }

    // Refills the words greedily into lines of up to 78 characters: after 70, a 7-letter word just
    // fits (70 + 1 + 7 = 78) and an 8-letter one starts a new line. A word longer than a line is
    // not split, and runs of spaces in the description collapse to one.
    std::string make_option_desc(const CLI::Option* option) const override {
        std::istringstream words(option->get_description());
        std::string text;
        std::size_t lineLength = 0;
        for (std::string word; words >> word;) {
            if (lineLength > 0 && lineLength + 1 + word.size() > kHelpWidth - kNameColumn) {
                text += '\n';
                lineLength = 0;
            } else if (lineLength > 0) {
                text += ' ';
                ++lineLength;
            }
            text += word;
            lineLength += word.size();
        }
        return text;
    }
};

// The parser takes an empty result as accepted and anything else as the error to show.
std::string notEmpty(std::string& value) {
    return value.empty() ? "needs a value" : "";
}

// The raw command line bound to the parser, turned into options once it parsed.
struct Arguments {
    // The parser holds references to these fields and its callback holds `this`, so an Arguments
    // object must be used where it was built, not copied or moved.
    RunnerOptions options;
    std::string clock;
    std::string start;
    // Kept apart from options.headless, which finish() also derives from the display.
    bool headless = false;
    CLI::App app{kDescription, kProgram};
    std::shared_ptr<HelpFormatter> formatter = std::make_shared<HelpFormatter>();

    Arguments() {
        // Has to come before --app-version is added, whose help text quotes this default.
        options.appVersion = host::DesktopHost::Settings{}.appVersion;
        // The empty descriptions keep the validators from adding text to the option's type name in
        // the help.
        const CLI::Validator text(notEmpty, "");
        // Only tests the text; finish() parses it again to store the value.
        const CLI::Validator time(
            [](std::string& value) {
                return OptionValue::time(value) ? ""
                                                : "\"" + value +
                                                      "\" is neither ISO 8601 "
                                                      "(2027-01-01T09:00:00+09:00) nor epoch seconds";
            },
            "");
        const CLI::Validator url(
            [](std::string& value) {
                return value.starts_with("http://") || value.starts_with("https://")
                           ? ""
                           : "takes an http:// or https:// URL";
            },
            "");
        app.formatter(formatter);
        app.set_help_flag("-h,--help", "this text, then end");
        app.footer(kScriptCommands);
        // Called once the values have been parsed and checked, so finish() can compare them with
        // one another.
        app.callback([this] { finish(); });

        app.add_option("--data", options.dataDir,
                       "the player's save folder (default: " + RunnerOptions::defaultDataDir() +
                           "; the headless demo: a new temporary folder)")
            ->type_name("DIR")
            ->check(text);
        app.add_option("--settings", options.settingsFile,
                       "build settings (default: the development settings)")
            ->type_name("FILE")
            ->check(text);
        // Kept in a variable because --server-port and --watch concern the embedded server only
        // and are declared to exclude this option.
        auto* server = app.add_option("--server", options.serverUrl,
                                      "an external content server instead of the embedded one")
                           ->type_name("URL")
                           ->check(url);
        // Leaving the option out, not giving 0, asks for a free port: the range refuses 0 and
        // 65536 alike.
        app.add_option("--server-port", options.serverPort,
                       "the embedded content server's port on 127.0.0.1, for addresses that must not "
                       "change from run to run (default: a free one)")
            ->type_name("N")
            ->check(CLI::Range(1, 65535).description(""))
            ->excludes(server);
        app.add_option("--content", options.contentDir,
                       "the sample content for the embedded server's packages")
            ->type_name("DIR")
            ->check(text);
        app.add_flag("--headless", headless, "no window, even where there is a display");
        app.add_flag("--watch", options.watch,
                     "re-pack the content when a file under it changes and send the game back through its "
                     "boot to download what changed, the save kept; a --script - is read a line at a time")
            ->excludes(server);
        // Stored as text so that finish() can tell "not given" (empty) from a choice, since the
        // default depends on headless.
        app.add_option("--clock", clock,
                       "the engine clock: virtual runs as fast as it can and repeatably (the default "
                       "headless), real paces the frames to 60 a second (the default in a window)")
            ->type_name("real|virtual")
            ->check(CLI::IsMember({"real", "virtual"}).description(""));
        app.add_option("--start", start,
                       "the virtual clock's start: ISO 8601 (2027-01-01T09:00:00+09:00) or seconds since "
                       "the epoch (default: now)")
            ->type_name("TIME")
            ->check(time);
        app.add_option("--script", options.scriptFile, "the script to play, - for standard input")
            ->type_name("FILE")
            ->check(text);
        app.add_option("--screenshots", options.screenshotsDir,
                       "a PNG at every scene change, and where \"screenshot\" writes (the headless demo: "
                       "DATA/screenshots)")
            ->type_name("DIR")
            ->check(text);
        app.add_option("--log", options.logFile, "every log line, of every level, to FILE as well")
            ->type_name("FILE")
            ->check(text);
        app.add_flag("-v,--verbose", options.verbose,
                     "info lines on standard error too (by default only warnings and errors)");
        app.add_option("--host-log", options.hostLogFile,
                       "one JSON line per call to the host (analytics, dialogs, notifications, ads, shares, "
                       "browser): method, arguments, answer")
            ->type_name("FILE")
            ->check(text);
        app.add_option(
               "--app-version", options.appVersion,
               "the installed app's version, as the host reports it (default: " + options.appVersion + ")")
            ->type_name("X")
            ->check(text);
        app.add_option("--browser", options.browser,
                       "the Chromium program that renders the web view's pages (default: chromium on the "
                       "PATH; without one a page shows as a box with its address)")
            ->type_name("PROGRAM")
            ->check(text);
        auto* render = app.add_option("--render", options.renderFile,
                                      "draw the scene file (its asset name, as the game loads it) into "
                                      "--out instead of running the game")
                           ->type_name("FILE")
                           ->check(text);
        auto* out = app.add_option("--out", options.renderOut, "the PNG --render writes")
                        ->type_name("PNG")
                        ->check(text);
        auto* animation =
            app.add_option("--animation", options.animation, "play the file's animation NAME before drawing")
                ->type_name("NAME")
                ->check(text);
        auto* frame = app.add_option("--frame", options.animationFrame,
                                     "draw N frames into the animation (default 0, its first)")
                          ->type_name("N")
                          ->check(CLI::Validator(
                              [](std::string& value) {
                                  // 0 passes; -1, or text that yields no number, gets the message.
                                  const auto number = OptionValue::wholeNumber(value);
                                  return number && *number >= 0 ? "" : "takes a whole number, 0 or more";
                              },
                              ""));
        // The options chain: --frame asks for --animation, that for --render, and --render and
        // --out for each other, so --frame 3 alone is refused.
        render->needs(out);
        out->needs(render);
        animation->needs(render);
        frame->needs(animation);
    }

    // Throws, as the parser does, when the values do not go together.
    void finish() {
        // Without a display the run is headless whether or not the flag was given. This must be
        // settled first, because the clock's default follows it.
        options.headless = headless || !GameWindow::displayAvailable();
        // With no --clock the clock is virtual when headless and real in a window. Otherwise the
        // text decides: --headless --clock real gives a real clock.
        options.virtualClock = clock.empty() ? options.headless : clock == "virtual";
        // The real clock may also be the default here, so in a window --start needs --clock
        // virtual beside it.
        if (!start.empty()) {
            if (!options.virtualClock)
                throw CLI::ValidationError("--start",
                                           "sets the virtual clock; it cannot go with --clock real");
            // The option's own check has already accepted this text, so a value comes back.
            options.startTime = OptionValue::time(start);
        }
    }
};

}  // namespace

// `status` is set only when no options are returned, which covers --help as well as a bad command
// line.
std::optional<RunnerOptions> RunnerOptions::fromCommandLine(const std::vector<std::string>& arguments,
                                                            std::ostream& out, std::ostream& err,
                                                            int& status) {
    Arguments parsed;
    // The arguments come without a program name, so one is put in front as argv[0]. The other
    // pointers belong to the strings in `arguments`, which outlive the parse.
    std::vector<const char*> argv{kProgram};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    if (const auto ended =
            CommandLine::parse(parsed.app, static_cast<int>(argv.size()), argv.data(), out, err)) {
        status = *ended;
        return std::nullopt;
    }
    return parsed.options;
}
