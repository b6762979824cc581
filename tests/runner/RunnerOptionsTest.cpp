/*
 * Puts argument lists through RunnerOptions::fromCommandLine and checks its three outcomes:
 * options to run with, help, or a refusal. The helper parse() collects the result, the exit status
 * and both output streams in one Parsed, so a test can tell which stream got the text. Help writes
 * to standard output alone and a refusal to standard error alone, while a plain run of the
 * defaults prints nothing.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "CommandLine.h"
#include "RunnerOptions.h"

namespace {

// The command line as sparvo-play reads it: the options, or the status it ends with and what it
// printed where.
struct Parsed {
    // Empty when the command line ended in help or a refusal; status then holds the exit code.
    std::optional<RunnerOptions> options;
    int status = -1;
    std::string out;
    std::string err;
};

Parsed parse(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    Parsed line;
    // The parser sets status through a reference, so the value in Parsed stays -1 unless it does.
    line.options = RunnerOptions::fromCommandLine(arguments, out, err, line.status);
    line.out = out.str();
    line.err = err.str();
    return line;
}

TEST(RunnerOptionsTest, NoOptionsRunTheDemoHeadlessOnTheVirtualClock) {
    const auto line = parse({});
    // An assertion and not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(line.options) << line.err;
    const RunnerOptions& options = *line.options;
    EXPECT_TRUE(options.virtualClock);
    EXPECT_TRUE(options.headless);
    EXPECT_FALSE(options.startTime);
    EXPECT_TRUE(options.scriptFile.empty());
    EXPECT_TRUE(options.serverUrl.empty());
    EXPECT_EQ(options.serverPort, 0) << "a free one";
    EXPECT_TRUE(options.dataDir.empty()) << "the run chooses the folder";
    EXPECT_FALSE(options.verbose);
    EXPECT_EQ(options.appVersion, "1.0.0");
    EXPECT_TRUE(options.renderFile.empty());
    EXPECT_TRUE(line.out.empty());
    EXPECT_TRUE(line.err.empty());
}

TEST(RunnerOptionsTest, TakesEveryOption) {
    // The text is split at whitespace, so no value here can contain a space. The list mixes the
    // accepted spellings: a short flag, a value as the next word, and a value joined by an equals
    // sign.
    std::istringstream words(
        "--data d --settings s.json --server http://127.0.0.1:9000 --content c --headless --clock virtual "
        "--start 2027-01-01T09:00:00+09:00 --script - --screenshots shots --log run.log -v "
        "--host-log host.jsonl --app-version 1.2.0 --render a.csb --out a.png --animation in_01 --frame=12");
    const auto line = parse({std::istream_iterator<std::string>(words), {}});
    ASSERT_TRUE(line.options) << line.err;
    const RunnerOptions& options = *line.options;
    EXPECT_EQ(options.dataDir, "d");
    EXPECT_EQ(options.settingsFile, "s.json");
    EXPECT_EQ(options.settingsPath(), "s.json");
    EXPECT_EQ(options.serverUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(options.contentDir, "c");
    // 09:00 at +09:00 is midnight UTC, the same moment as 1798761600 in epoch seconds.
    EXPECT_EQ(options.startTime, 1798761600.0);
    EXPECT_EQ(options.scriptFile, "-");
    EXPECT_EQ(options.screenshotsDir, "shots");
    EXPECT_EQ(options.logFile, "run.log");
    EXPECT_TRUE(options.verbose);
    EXPECT_EQ(options.hostLogFile, "host.jsonl");
    EXPECT_EQ(options.appVersion, "1.2.0");
    EXPECT_EQ(options.renderFile, "a.csb");
    EXPECT_EQ(options.renderOut, "a.png");
    EXPECT_EQ(options.animation, "in_01");
    EXPECT_EQ(options.animationFrame, 12);
    // These need command lines of their own: the real clock is refused together with --start, and
    // --server-port together with --server.
    EXPECT_FALSE(parse({"--clock", "real"}).options->virtualClock);
    EXPECT_EQ(parse({"--server-port", "8631"}).options->serverPort, 8631);
    EXPECT_TRUE(parse({"--verbose"}).options->verbose);
}

TEST(RunnerOptionsTest, HelpGoesToStandardOutputAndEndsWell) {
    for (const char* flag : {"--help", "-h"}) {
        // The flag comes after another option, so help must win wherever it stands in the line.
        const auto line = parse({"--data", "d", flag});
        EXPECT_FALSE(line.options);
        EXPECT_EQ(line.status, CommandLine::kExitHelp);
        EXPECT_TRUE(line.err.empty()) << line.err;
        // The last two parts are steps of the script language, which the help lists along with the
        // options.
        for (const char* part : {"Usage: sparvo-play [OPTIONS]", "  --render FILE ", "  --host-log FILE ",
                                 "  -v,--verbose ", "  until visible NAME [within DURATION]", "  nodes "})
            EXPECT_NE(line.out.find(part), std::string::npos) << part << " in\n" << line.out;
    }
}

TEST(RunnerOptionsTest, ABadCommandLineIsRefusedOnStandardErrorWithTheUsageLine) {
    // Each entry pairs the arguments with a piece of the message they must produce. The later ones
    // are made of options that are fine alone and fail by their combination, such as --render
    // without --out.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--seconds", "5"}, "not expected: 5 --seconds"},
        {{"stray"}, "not expected: stray"},
        {{"--data"}, "--data: 1 required DIR missing"},
        {{"--data", ""}, "--data: needs a value"},
        {{"--app-version", ""}, "--app-version: needs a value"},
        {{"--clock", "fast"}, "--clock: fast not in {real,virtual}"},
        {{"--start", "tomorrow"}, "--start: \"tomorrow\" is neither ISO 8601"},
        {{"--start", "1798761600", "--clock", "real"},
         "--start: sets the virtual clock; it cannot go with --clock real"},
        {{"--server", "127.0.0.1:9000"}, "--server: takes an http:// or https:// URL"},
        {{"--server-port", "0"}, "--server-port: Value 0 not in range"},
        {{"--server-port", "8631", "--server", "http://127.0.0.1:9000"}, "--server excludes --server-port"},
        {{"--render", "a.csb"}, "--render requires --out"},
        {{"--out", "a.png"}, "--out requires --render"},
        {{"--animation", "in"}, "--animation requires --render"},
        {{"--render", "a.csb", "--out", "a.png", "--frame", "3"}, "--frame requires --animation"},
        {{"--render", "a.csb", "--out", "a.png", "--animation", "in", "--frame", "-1"},
         "--frame: takes a whole number, 0 or more"},
    };
    for (const auto& [arguments, message] : bad) {
        const auto line = parse(arguments);
        EXPECT_FALSE(line.options) << arguments[0];
        EXPECT_EQ(line.status, CommandLine::kExitUsage) << arguments[0];
        EXPECT_TRUE(line.out.empty()) << line.out;
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(line.err.rfind("sparvo-play: ", 0), 0u) << line.err;
        EXPECT_NE(line.err.find(message), std::string::npos) << line.err;
        // The leading line break shows that the usage starts on its own line, after the message.
        EXPECT_NE(line.err.find("\nUsage: sparvo-play [OPTIONS]\n(sparvo-play --help lists the options)\n"),
                  std::string::npos)
            << line.err;
    }
}

}  // namespace
