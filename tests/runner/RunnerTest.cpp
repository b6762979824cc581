/*
 * Plays whole runs of the runner inside the test process and judges them by exit status, printed
 * text and the files they leave. RunnerTest mostly passes a table transport with nothing in it, so
 * its runs show how the game behaves without content, while RunnerSmokeTest lets the runner use
 * its embedded server. A test that starts the game twice calls restartProcess() in between; runs
 * refused before the game starts do without it. The tests in the middle check the log, the report
 * numbers and the download lines without any game.
 */
#include <engine/FileUtils.h>
#include <engine/HttpTableTransport.h>
#include <engine/Image.h>
#include <engine/Json.h>
#include <engine/Log.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DownloadReport.h"
#include "EngineFixture.h"
#include "ReportNumber.h"
#include "RunLog.h"
#include "Runner.h"
#include "ScriptParser.h"

namespace {

// A file that is missing or cannot be read gives an empty string, so a test fails on its expected
// text and prints what it got.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The line of `text` just before the first line that starts with `line`; empty when there is none.
std::string lineBefore(const std::string& text, const std::string& line) {
    // Looking for the line break as well ties the match to the start of a line. In "a\nb\nc" with
    // "c" the break is at 3, the one before it at 1, and the result is the one character from 2,
    // "b".
    const size_t at = text.find("\n" + line);
    if (at == std::string::npos)
        return {};
    // The search starts one character earlier, as it would otherwise find the same break again.
    const size_t start = text.rfind('\n', at - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       at - (start == std::string::npos ? 0 : start + 1));
}

class RunnerTest : public EngineFixture {
protected:
    // Goes through the real command line parser, so a run in a test gets the same defaults and
    // checks as one from a shell. gtest's fatal assertions work only in functions that return
    // void; a refusal is therefore recorded as a failure and the default options are returned.
    RunnerOptions options(const std::vector<std::string>& arguments) {
        std::ostringstream said;
        int status = 0;
        auto parsed = RunnerOptions::fromCommandLine(arguments, said, said, status);
        EXPECT_TRUE(parsed) << said.str();
        return parsed.value_or(RunnerOptions{});
    }

    // A scripted run against a server that answers every transfer with 404.
    int run(std::vector<std::string> arguments, const std::string& script) {
        const std::string scriptPath = writableDir + "play.txt";
        std::ofstream(scriptPath) << script;
        // The fixed start time makes clock values in the output predictable and equal between
        // runs.
        arguments.insert(arguments.end(), {"--script", scriptPath, "--server", "http://127.0.0.1:9/",
                                           "--start", "2027-01-01T00:00:00Z"});
        // Both streams hold the text of the latest run alone, so a test that compares two runs
        // must copy out.str() before the second.
        out.str("");
        err.str("");
        return Runner(options(arguments), out, err, std::make_unique<engine::HttpTableTransport>()).run();
    }

    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(RunnerTest, AScriptedRunIsRepeatableAndSavesOnItsWayOut) {
    // Starting at 2027-01-01T00:00:00Z, three days away and two seconds of waiting end at
    // 2027-01-04T00:00:02Z. The wait is 120 frames at 60 a second; the time away adds to the
    // device clock but to neither the frames nor the seconds played.
    const std::string script = "until scene logo\nwait 2s\naway 3d\nstate\n";
    ASSERT_EQ(run({"--data", writableDir + "first"}, script), Runner::kExitDone) << err.str();
    std::string first = out.str();
    EXPECT_NE(first.find("sparvo-play: content server http://127.0.0.1:9/\n"), std::string::npos) << first;
    EXPECT_NE(first.find(R"({"flags":{)"), std::string::npos) << first;
    // Only the first digits of the clock are compared: 1798761600 + 259200 + 2 is 1799020802.
    EXPECT_NE(first.find(R"("masterVer":{},"now":17990208)"), std::string::npos) << first;
    EXPECT_NE(first.find(R"("ready":false,"scene":"logo","sceneType":0,)"), std::string::npos) << first;
    // Without a content server the boot logs its failed server time and master download.
    EXPECT_NE(first.find("sparvo-play: download api/st: 404, 0 bytes\n"
                         "sparvo-play: download prd/master.json.encrypted.zip: 404, 0 bytes\n"),
              std::string::npos)
        << first;
    // The two errors counted are the two failed downloads above; the run still ends with
    // kExitDone, since only a failed step or bad input changes the status here.
    EXPECT_NE(
        first.find("sparvo-play: packages imported: 0; scene reached: logo; errors logged: 2; 120 frames, "
                   "2.00 s; device clock at 2027-01-04T00:00:02Z\n"),
        std::string::npos)
        << first;
    EXPECT_EQ(first.find("screenshot"), std::string::npos) << "none written, none counted";
    EXPECT_NE(fileText(writableDir + "first/UserDefault.json").find("\"launchStatus\""), std::string::npos);
    // Standard error has the two errors and none of the engine's info lines.
    EXPECT_NE(err.str().find("[E] "), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("[I] "), std::string::npos) << err.str();

    // The second run must start as a new process would, with nothing kept from the first, and its
    // own data folder keeps the first save out of it.
    restartProcess();
    ASSERT_EQ(run({"--data", writableDir + "second"}, script), Runner::kExitDone) << err.str();
    std::string second = out.str();
    first.erase(0, first.find('\n'));  // the data folder differs
    second.erase(0, second.find('\n'));
    EXPECT_EQ(first, second);
}

TEST_F(RunnerTest, AFailedStepEndsTheRunWithItsLineAndAnErrorStatus) {
    // The summary is still printed after the failed tap. The state step would print masterVer, so
    // the absence of that word shows that the third line was not played.
    EXPECT_EQ(run({"--data", writableDir + "data"}, "wait 1s\ntap startButton\nstate\n"),
              Runner::kExitFailed);
    EXPECT_NE(
        err.str().find("sparvo-play: line 2: tap startButton: no node startButton in the running scene"),
        std::string::npos)
        << err.str();
    EXPECT_NE(out.str().find("scene reached: logo"), std::string::npos);
    EXPECT_EQ(out.str().find("masterVer"), std::string::npos);
}

TEST_F(RunnerTest, BadScriptsAndFilesStopTheRunBeforeTheGameStarts) {
    // The first line is valid, yet it is not played: the whole script is parsed before the game
    // starts, and the data folder is not even created.
    EXPECT_EQ(run({"--data", writableDir + "data"}, "wait 1s\nwait forever\n"), Runner::kExitUsage);
    EXPECT_NE(err.str().find("play.txt, line 2: \"forever\" is not a duration"), std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(writableDir + "data"));

    // A script is a regular file of at most 1 MiB, read before anything else happens.
    std::filesystem::create_directories(writableDir + "folder");
    // 1 << 20 is 1048576, the largest size allowed, so this file is one byte too long.
    std::ofstream(writableDir + "huge.play") << std::string((1u << 20) + 1, '#');
    // /dev/zero has no end, so a reader that did not look at the kind of file first would never
    // get to the size limit.
    const std::pair<std::string, const char*> scripts[] = {
        {"/dev/zero", "cannot read the script /dev/zero: not a regular file"},
        {writableDir + "folder", "folder: not a regular file"},
        {writableDir + "huge.play", "huge.play: larger than 1048576 bytes"},
    };
    for (const auto& [script, message] : scripts) {
        // The options are built here because run() writes a script of its own and passes that one.
        RunnerOptions given = options({"--data", writableDir + "data", "--script", script, "--server",
                                       "http://127.0.0.1:9/", "--start", "2027-01-01T00:00:00Z"});
        err.str("");
        EXPECT_EQ(Runner(given, out, err, std::make_unique<engine::HttpTableTransport>()).run(),
                  Runner::kExitUsage)
            << script;
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
    EXPECT_FALSE(std::filesystem::exists(writableDir + "data"));

    EXPECT_EQ(run({"--data", writableDir + "data", "--settings", writableDir + "none.json"}, "wait 1s\n"),
              Runner::kExitUsage);
    EXPECT_NE(err.str().find("cannot use the settings file"), std::string::npos) << err.str();
    EXPECT_EQ(out.str().find("scene reached"), std::string::npos);

    EXPECT_EQ(run({"--data", writableDir + "data", "--content", writableDir + "nowhere"}, "wait 1s\n"),
              Runner::kExitUsage);
    EXPECT_NE(err.str().find("no content folder"), std::string::npos) << err.str();

    // The log's parent folder does not exist, so the file cannot be created.
    EXPECT_EQ(
        run({"--data", writableDir + "data", "--host-log", writableDir + "nowhere/host.jsonl"}, "wait 1s\n"),
        Runner::kExitUsage);
    EXPECT_NE(err.str().find("cannot write the host log " + writableDir + "nowhere/host.jsonl"),
              std::string::npos)
        << err.str();
    // Covers the three refusals above together: had any of them got as far as making the data
    // folder, it would still be there.
    EXPECT_FALSE(std::filesystem::exists(writableDir + "data"));
}

TEST_F(RunnerTest, TheHostLogHasEveryHostCallAndTheHostReportsTheAppVersionAsked) {
    const std::string hostLog = writableDir + "host.jsonl";
    ASSERT_EQ(run({"--data", writableDir + "data", "--host-log", hostLog, "--app-version", "2.5.0"},
                  "wait 1s\nbackground\n"),
              Runner::kExitDone)
        << err.str();
    const std::string lines = fileText(hostLog);
    // The time is in seconds of the virtual clock since the run began, so calls made at the start
    // have 0.00 and the one caused by going to the background after the wait has 1.00.
    EXPECT_NE(lines.find(R"({"t":0.00,"method":"getVerString","args":[],"answer":"2.5.0"})"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find(R"({"t":1.00,"method":"sendScreen","args":[""],"answer":null})"), std::string::npos)
        << lines;
    std::istringstream each(lines);
    int count = 0;
    // Every line has to be a complete JSON value by itself. parseJson returns the error text,
    // which is empty on success.
    for (std::string line; std::getline(each, line); ++count) {
        picojson::value call;
        EXPECT_EQ(engine::parseJson(call, line), "") << line;
        EXPECT_TRUE(call.get("method").is<std::string>()) << line;
    }
    // Without this an empty log would pass the loop. The limit is above the two calls looked for
    // by name.
    EXPECT_GT(count, 2);
}

// The demo, as a new user first runs it: it must leave the user's own save alone.
TEST_F(RunnerTest, WithoutAScriptTheDemoPlaysInANewFolderAndEndsByItself) {
    // This folder does not exist yet. If the demo used the user's usual data place, it would
    // appear there, which the check for userData below would notice.
    const std::string userData = writableDir + "xdg";
    ASSERT_EQ(setenv("XDG_DATA_HOME", userData.c_str(), 1), 0);
    // With neither a script nor a data folder given, the runner chooses both; with no transport
    // passed in, it also serves the content itself.
    const RunnerOptions demo = options({"--headless", "--start", "1798761600"});
    const int status = Runner(demo, out, err).run();
    // Done before the first assertion on the result, so that a failure cannot leave the variable
    // set for later tests.
    unsetenv("XDG_DATA_HOME");
    const std::string said = out.str();
    ASSERT_EQ(status, Runner::kExitDone) << err.str() << said;
    const std::string announced = "sparvo-play: data folder ";
    ASSERT_EQ(said.rfind(announced, 0), 0u) << said;
    // The path runs from the end of the announcement to the next space, where the note in brackets
    // begins. It keeps its closing slash, so names are appended to it directly.
    const std::string folder =
        said.substr(announced.size(), said.find(' ', announced.size()) - announced.size());
    EXPECT_NE(folder.find("sparvo-demo-"), std::string::npos) << folder;
    EXPECT_NE(said.find(folder + " (new, for this demo alone; --data DIR plays in another)\n"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(userData));
    EXPECT_NE(said.find("] away 2h\n"), std::string::npos) << said;
    // The new player starts in the room, and the demo taps what has appeared there.
    EXPECT_NE(said.find("packages imported: 6; scene reached: main; errors logged: 0"), std::string::npos)
        << said;
    EXPECT_NE(said.find("] tap garbage_3\n"), std::string::npos) << said;
    // Two hours away and the first item's wait, both on the virtual clock.
    EXPECT_NE(said.find("device clock at 2027-01-01T02:0"), std::string::npos) << said;
    // Two scene changes and the script's five screenshots.
    EXPECT_NE(said.find("sparvo-play: 7 screenshots written to " + folder + "screenshots\n"),
              std::string::npos)
        << said;
    for (const char* shot : {"boot.png", "room.png", "back.png", "tending.png", "points.png"})
        EXPECT_TRUE(std::filesystem::exists(folder + "screenshots/" + shot)) << shot;
    // The error_code form does not throw, so a clean-up that fails does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::string error;
    // This checks only that the script parses; on failure, error says why.
    EXPECT_TRUE(ScriptParser::parse(Runner::demoScript(false), error)) << error;
}

TEST(RunLogTest, TheConsoleGetsWarningsAndErrorsOrInfoToWhenVerboseAndTheFileEveryLevel) {
    const std::string path = std::filesystem::temp_directory_path() / "sparvo-runlog-test.log";
    // One message for each of the four levels, in rising order, so the expected texts below show
    // exactly where each output starts.
    const auto writeEveryLevel = [] {
        engine::logDebug("detail %d", 1);
        engine::logInfo("progress");
        engine::log(engine::LogLevel::Warning, "odd");
        engine::logError("broken %s", "thing");
    };
    std::ostringstream quiet;
    {
        // The block ends the log's life before its file is read and before the next log is opened.
        RunLog log(quiet);
        ASSERT_TRUE(log.open(path, false));
        writeEveryLevel();
        // The warning does not count as an error.
        EXPECT_EQ(log.errorCount(), 1);
    }
    EXPECT_EQ(quiet.str(), "[W] odd\n[E] broken thing\n");
    EXPECT_EQ(fileText(path), "[D] detail 1\n[I] progress\n[W] odd\n[E] broken thing\n");
    std::filesystem::remove(path);

    std::ostringstream verbose;
    {
        RunLog log(verbose);
        // An empty path means that no file is wanted and is no failure. Verbose adds the info line
        // to the console, but the debug line still stays out.
        ASSERT_TRUE(log.open("", true));
        writeEveryLevel();
    }
    EXPECT_EQ(verbose.str(), "[I] progress\n[W] odd\n[E] broken thing\n");
    std::ostringstream unused;
    RunLog unwritable(unused);
    EXPECT_FALSE(unwritable.open("/nonexistent-folder/run.log", false));
}

TEST(ReportNumberTest, ANumberIsWrittenAsItIsAndOneWithNoFiniteValueAsNull) {
    // JSON has no way to write infinity or NaN, so these become null and the output stays readable
    // by a JSON parser.
    const std::pair<double, const char*> cases[] = {
        {1.5, "1.5"},       {-3, "-3"},          {1e308, "1e+308"},
        {HUGE_VAL, "null"}, {-HUGE_VAL, "null"}, {std::nan(""), "null"},
    };
    for (const auto& [value, written] : cases)
        EXPECT_EQ(ReportNumber::of(value).serialize(), written) << value;
}

TEST(DownloadReportTest, ALineNamesThePathOnTheServerAndTheStatusAndSizeOrWhyItFailed) {
    engine::HttpTransferResult ok;
    ok.completed = true;
    ok.status = 200;
    ok.body.assign(403, 'x');
    // The scheme, host and port are left out, so the line stays the same whatever port the server
    // was given.
    EXPECT_EQ(DownloadReport::line("http://127.0.0.1:40123/prd/master.json.encrypted.zip", ok),
              "sparvo-play: download prd/master.json.encrypted.zip: 200, 403 bytes");
    // A 404 is still a completed transfer, so it is reported by status and size like a success.
    engine::HttpTransferResult missing;
    missing.completed = true;
    missing.status = 404;
    EXPECT_EQ(DownloadReport::line("https://example.test/api/st", missing),
              "sparvo-play: download api/st: 404, 0 bytes");
    engine::HttpTransferResult broken;
    // The transfer is not marked as completed, so the line gives the error text in place of status
    // and size.
    broken.error = "Couldn't connect to server";
    EXPECT_EQ(DownloadReport::line("http://127.0.0.1:9/api/st", broken),
              "sparvo-play: download api/st: failed (Couldn't connect to server)");
}

class RunnerSmokeTest : public EngineFixture {
protected:
    int run(const std::string& dataDir, const std::string& script) {
        const std::string scriptPath = writableDir + "smoke.txt";
        std::ofstream(scriptPath) << script;
        std::ostringstream said;
        int status = 0;
        // No server is named and no transport is passed to the Runner, which is what makes it
        // start the embedded server.
        const auto options = RunnerOptions::fromCommandLine(
            {"--headless", "--data", dataDir, "--script", scriptPath, "--start", "2027-01-01T00:00:00Z"},
            said, said, status);
        EXPECT_TRUE(options) << said.str();
        out.str("");
        return Runner(*options, out, err).run();
    }
    std::ostringstream out;
    std::ostringstream err;
};

// The whole main job: the embedded server with the packed sample game, boot, import, hand-over.
TEST_F(RunnerSmokeTest, BootsAgainstTheEmbeddedServerAndTheNextRunDownloadsOnlyTheVersions) {
    // Both runs use this folder, so the second finds the versions that the first one saved.
    const std::string data = writableDir + "save";
    const std::string shot = writableDir + "shot.png";
    // The state is printed before the two hours away, so the zero time difference checked below is
    // measured before the clock jumps. The wait then gives the game frames to draw before the
    // screenshot.
    const std::string script =
        "until scene prologue within 60s\nstate\naway 2h\nwait 1s\nscreenshot " + shot + "\n";
    ASSERT_EQ(run(data, script), Runner::kExitDone) << err.str() << out.str();
    const std::string first = out.str();
    EXPECT_NE(first.find("packages imported: 6; scene reached: prologue; errors logged: 0"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find(R"("masterVer":{"install_app":1,"setting":1,"story":1,"talk":1,"word":1})"),
              std::string::npos)
        << first;
    // The same list as masterVer above: after the import the game holds each version that the
    // server offers.
    EXPECT_NE(first.find(R"("serverMasterVer":{"install_app":1,"setting":1,"story":1,"talk":1,"word":1})"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find(R"("serverTimeDiff":0,"serverTimeFailed":false)"), std::string::npos) << first;
    // Each package's download line comes just before its import line.
    EXPECT_EQ(lineBefore(first, "sparvo-play: package master:")
                  .rfind("sparvo-play: download prd/master.json.encrypted.zip: 200, ", 0),
              0u)
        << first;
    EXPECT_NE(first.find("sparvo-play: download campaign/crosslane.json.encrypted.zip: 200, "),
              std::string::npos)
        << first;
    // The file is decoded again and its width compared with the view, so an empty or broken
    // picture fails here and not just a missing one.
    const engine::Data png = engine::FileUtils::readFileSystem(shot);
    engine::RefPtr<engine::Image> image(engine::Image::create());
    ASSERT_TRUE(image->initWithImageData(png.getBytes(), png.getSize()));
    EXPECT_EQ(image->getWidth(), static_cast<int>(director()->getOpenGLView()->getFrameSize().width));

    restartProcess();
    ASSERT_EQ(run(data, "until scene prologue within 60s\n"), Runner::kExitDone) << err.str();
    // The one package is master, as the next check shows; the others are not fetched again because
    // their saved versions still match.
    EXPECT_NE(out.str().find("packages imported: 1; scene reached: prologue"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("sparvo-play: package master:"), std::string::npos);
}

}  // namespace

// The game takes a relative name for a packaged asset, so a relative save folder is made absolute.
TEST_F(RunnerSmokeTest, ARelativeDataFolderIsUsedAsAnAbsoluteOne) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(writableDir);
    const int status = run("relative-save", "until scene prologue within 60s\n");
    // The old folder is restored before the assertion, as a failed run would otherwise leave later
    // tests working in this one.
    std::filesystem::current_path(before);
    ASSERT_EQ(status, Runner::kExitDone) << err.str() << out.str();
    // The printed path is compared as text, so doubled separators are removed first. The closing
    // slash stays and lets the file name below be appended directly.
    const std::string folder =
        std::filesystem::path(writableDir + "relative-save/").lexically_normal().string();
    EXPECT_NE(out.str().find("sparvo-play: data folder " + folder + "\n"), std::string::npos) << out.str();
    EXPECT_TRUE(std::filesystem::exists(folder + "sparvo.db"));
}
