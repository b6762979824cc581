#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/Log.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "RunLog.h"
#include "Runner.h"
#include "ScriptParser.h"

namespace {

class RunnerTest : public EngineFixture {
protected:
    int run(std::vector<std::string> arguments, const std::string& script) {
        const std::string scriptPath = writableDir + "play.txt";
        std::ofstream(scriptPath) << script;
        arguments.insert(arguments.end(), {"--script", scriptPath, "--server", "http://127.0.0.1:9/",
                                           "--start", "2027-01-01T00:00:00Z"});
        std::string error;
        const auto options = RunnerOptions::parse(arguments, error);
        EXPECT_TRUE(options) << error;
        out.str("");
        err.str("");
        return Runner(*options, out, err).run();
    }

    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(RunnerTest, AScriptedRunIsRepeatableAndSavesOnItsWayOut) {
    const std::string script = "until scene logo\nwait 2s\naway 3d\nstate\n";
    ASSERT_EQ(run({"--data", writableDir + "first"}, script), Runner::kExitDone) << err.str();
    std::string first = out.str();
    EXPECT_NE(first.find("sparvo-play: content server http://127.0.0.1:9/\n"), std::string::npos) << first;
    EXPECT_NE(first.find(R"({"masterVer":{},"ready":false,"scene":"logo","sceneType":0})"), std::string::npos)
        << first;
    EXPECT_NE(
        // Without a content server the boot logs its failed server time and master download.
        first.find("sparvo-play: packages imported: 0; scene reached: logo; errors logged: 2; 120 frames, 2 "
                   "s; device clock at "
                   "2027-01-04T00:00:02Z"),
        std::string::npos)
        << first;
    std::ifstream saved(writableDir + "first/UserDefault.json");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(saved), {}).find("\"launchStatus\""),
              std::string::npos);

    restartProcess();
    ASSERT_EQ(run({"--data", writableDir + "second"}, script), Runner::kExitDone) << err.str();
    std::string second = out.str();
    first.erase(0, first.find('\n'));  // the data folder differs
    second.erase(0, second.find('\n'));
    EXPECT_EQ(first, second);
}

TEST_F(RunnerTest, AFailedStepEndsTheRunWithItsLineAndAnErrorStatus) {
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
    EXPECT_EQ(run({"--data", writableDir + "data"}, "wait 1s\nwait forever\n"), Runner::kExitUsage);
    EXPECT_NE(err.str().find("play.txt, line 2: \"forever\" is not a duration"), std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(writableDir + "data"));

    EXPECT_EQ(run({"--data", writableDir + "data", "--settings", writableDir + "none.json"}, "wait 1s\n"),
              Runner::kExitUsage);
    EXPECT_NE(err.str().find("cannot use the settings file"), std::string::npos) << err.str();
    EXPECT_EQ(out.str().find("scene reached"), std::string::npos);

    EXPECT_EQ(run({"--data", writableDir + "data", "--content", writableDir + "nowhere"}, "wait 1s\n"),
              Runner::kExitUsage);
    EXPECT_NE(err.str().find("no content folder"), std::string::npos) << err.str();
}

TEST_F(RunnerTest, WithoutAScriptTheDemoPlaysAndEndsByItself) {
    std::string error;
    const auto options =
        RunnerOptions::parse({"--headless", "--data", writableDir + "data", "--start", "1798761600"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(Runner(*options, out, err).run(), Runner::kExitDone) << err.str();
    EXPECT_NE(out.str().find("] away 2h\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("packages imported: 6; scene reached: prologue"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("device clock at 2027-01-01T02:00:0"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("screenshots in " + writableDir + "data/screenshots"), std::string::npos);
    EXPECT_TRUE(ScriptParser::parse(Runner::demoScript(false), error)) << error;
}

TEST(RunLogTest, AFileGetsEveryLevelAndErrorsAreCounted) {
    const std::string path = std::filesystem::temp_directory_path() / "sparvo-runlog-test.log";
    {
        RunLog log;
        ASSERT_TRUE(log.open(path));
        engine::logDebug("detail %d", 1);
        engine::logError("broken %s", "thing");
        EXPECT_EQ(log.errorCount(), 1);
    }
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[D] detail 1\n[E] broken thing\n");
    std::filesystem::remove(path);
    RunLog unwritable;
    EXPECT_FALSE(unwritable.open("/nonexistent-folder/run.log"));
}

}  // namespace

namespace {

class RunnerSmokeTest : public EngineFixture {
protected:
    int run(const std::string& dataDir, const std::string& script) {
        const std::string scriptPath = writableDir + "smoke.txt";
        std::ofstream(scriptPath) << script;
        std::string error;
        const auto options = RunnerOptions::parse(
            {"--headless", "--data", dataDir, "--script", scriptPath, "--start", "2027-01-01T00:00:00Z"},
            error);
        EXPECT_TRUE(options) << error;
        out.str("");
        return Runner(*options, out, err).run();
    }
    std::ostringstream out;
    std::ostringstream err;
};

// The whole main job: the embedded server with the packed sample game, boot, import, hand-over.
TEST_F(RunnerSmokeTest, BootsAgainstTheEmbeddedServerAndTheNextRunDownloadsOnlyTheVersions) {
    const std::string data = writableDir + "save";
    const std::string shot = writableDir + "shot.png";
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
    const engine::Data png = engine::FileUtils::readFileSystem(shot);
    engine::RefPtr<engine::Image> image(engine::Image::create());
    ASSERT_TRUE(image->initWithImageData(png.getBytes(), png.getSize()));
    EXPECT_EQ(image->getWidth(), static_cast<int>(director()->getOpenGLView()->getFrameSize().width));

    restartProcess();
    ASSERT_EQ(run(data, "until scene prologue within 60s\n"), Runner::kExitDone) << err.str();
    EXPECT_NE(out.str().find("packages imported: 1; scene reached: prologue"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("sparvo-play: package master:"), std::string::npos);
}

}  // namespace
