#include <engine/Clock.h>
#include <engine/UserDefault.h>
#include <engine/Widget.h>
#include <host/DesktopHost.h>

#include <algorithm>
#include <sstream>

#include "Data/GameData.h"
#include "GameFixture.h"
#include "StageCapture.h"

#include <engine/FileUtils.h>
#include <engine/Image.h>
#include "SceneKell.h"
#include "ScriptParser.h"
#include "ScriptRunner.h"
#include "Utils/AdNativeBridge.h"
#include "Utils/BuildSettings.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/ShareNativeBridge.h"

namespace {

using Result = ScriptRunner::Result;

class ScriptRunnerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        host::HostActivity::install(&desktop);
        launch();
    }
    void TearDown() override {
        host::HostActivity::install(nullptr);
        GameFixture::TearDown();
    }

    Result play(const std::string& script, FrameLoop& loop) {
        std::string error;
        const auto commands = ScriptParser::parse(script, error);
        EXPECT_TRUE(commands) << error;
        runner = std::make_unique<ScriptRunner>(ScriptRunner::Game{loop, *app, desktop, capture, ""}, out);
        return runner->run(commands.value_or(std::vector<ScriptCommand>{}));
    }
    Result play(const std::string& script) { return play(script, loop); }

    host::DesktopHost desktop{host::DesktopHost::Settings{}};
    FrameLoop loop{true};
    StageCapture capture;
    std::ostringstream out;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, AWaitThatDoesNotComeTrueFailsAtItsBoundNamingTheSceneInstead) {
    EXPECT_EQ(play("until scene logo\nuntil scene main within 2s\nstate\n"), Result::Failed);
    EXPECT_EQ(runner->failure(),
              "line 2: until scene main within 2s: not reached within 2 s (running scene: logo)");
    EXPECT_EQ(loop.frameCount(), 120u);
    EXPECT_EQ(out.str().find("{"), std::string::npos) << "no step runs after the failed one";

    FrameLoop other(true);
    EXPECT_EQ(play("until scene story", other), Result::Failed);
    EXPECT_EQ(other.frameCount(), static_cast<unsigned long>(ScriptParser::kDefaultUntilSeconds * 60));
}

TEST_F(ScriptRunnerTest, AwayMovesTheVirtualClockAndRunsTheForegroundSequence) {
    int resumed = 0;
    SceneKell::getRunningSceneKell()->setResumeHook([&] { ++resumed; });
    const double before = engine::Clock::getInstance().wallTime();
    EXPECT_EQ(play("wait 1s\naway 2h\n"), Result::Finished) << runner->failure();
    EXPECT_NEAR(engine::Clock::getInstance().wallTime() - before, 7201.0, 1e-3);
    EXPECT_EQ(loop.frameCount(), 60u);
    EXPECT_EQ(resumed, 0) << "the scene resumes once the server time has answered";
    EXPECT_EQ(play("wait 100ms\n"), Result::Finished);
    EXPECT_EQ(resumed, 1);
    // The boot's own request and the foreground's.
    const auto& transfers = http->getTransfers();
    EXPECT_EQ(std::count_if(transfers.begin(), transfers.end(),
                            [](const engine::HttpTransfer& transfer) {
                                return transfer.url == BuildSettings::get().serverTimeUrl;
                            }),
              2);
    EXPECT_FALSE(runner->isInBackground());
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("launchStatus"), 1);
}

TEST_F(ScriptRunnerTest, BackgroundAndForegroundAlternate) {
    EXPECT_EQ(play("background\nwait 10m\nforeground\nbackground\nforeground\n"), Result::Finished)
        << runner->failure();
    EXPECT_EQ(play("foreground\n"), Result::Failed);
    EXPECT_EQ(runner->failure(), "line 1: foreground: the game is not in the background");
    EXPECT_EQ(play("background\nbackground\n"), Result::Failed);
    EXPECT_EQ(runner->failure(), "line 2: background: the game is already in the background");
    EXPECT_TRUE(runner->isInBackground());
    EXPECT_EQ(play("background\naway 1h\n"), Result::Failed);

    FrameLoop real(false);
    EXPECT_EQ(play("away 1h", real), Result::Failed);
    EXPECT_EQ(runner->failure(),
              "line 1: away 1h: away moves the virtual clock; this run is on the real clock");
}

TEST_F(ScriptRunnerTest, TapTouchesAVisibleNodeAtItsCentreAndFailsOnMissingOrHiddenOnes) {
    auto* button = engine::Button::create();
    button->setName("startButton");
    button->setContentSize(engine::Size(100, 50));
    button->setPosition(320, 300);
    std::vector<engine::Widget::TouchEventType> events;
    button->addTouchEventListener(
        [&](engine::Ref*, engine::Widget::TouchEventType type) { events.push_back(type); });
    auto* hidden = engine::Node::create();
    hidden->setName("panel");
    hidden->setVisible(false);
    auto* inside = engine::Node::create();
    inside->setName("closeButton");
    hidden->addChild(inside);
    SceneKell::getRunningSceneKell()->addChild(button);
    SceneKell::getRunningSceneKell()->addChild(hidden);

    EXPECT_EQ(play("tap startButton\ntap //startButton\n"), Result::Finished) << runner->failure();
    EXPECT_EQ(events, (std::vector<engine::Widget::TouchEventType>{
                          engine::Widget::TouchEventType::BEGAN, engine::Widget::TouchEventType::ENDED,
                          engine::Widget::TouchEventType::BEGAN, engine::Widget::TouchEventType::ENDED}));
    EXPECT_EQ(play("tap closeButton"), Result::Failed);
    EXPECT_EQ(runner->failure(), "line 1: tap closeButton: node closeButton is not visible");
    EXPECT_EQ(play("tap settingsButton"), Result::Failed);
    EXPECT_EQ(runner->failure(), "line 1: tap settingsButton: no node settingsButton in the running scene");
}

TEST_F(ScriptRunnerTest, VideoSetsHowTheNextRewardedVideoEnds) {
    EXPECT_EQ(play("video fail"), Result::Finished);
    NativeExt::AdNativeBridge::showAdstirVideo();
    EXPECT_EQ(play("wait 100ms"), Result::Finished);
    EXPECT_TRUE(GameData::getInstance()->isVideoUnavailable);
}

TEST_F(ScriptRunnerTest, AnswersGoToTheOpenDialogOrShareAndFailWhenNoneIsOpen) {
    EXPECT_EQ(play("answer review 1"), Result::Failed);
    EXPECT_EQ(runner->failure(), "line 1: answer review 1: no review dialog is open");
    std::vector<int> reviews;
    NativeExt::CommonNativeBridge::showReview([&](int code) { reviews.push_back(code); }, "", "Enjoying?",
                                              "Yes", "Later");
    EXPECT_EQ(play("answer review 2"), Result::Finished);
    EXPECT_EQ(reviews, std::vector<int>{2});

    std::vector<int> shares;
    NativeExt::ShareNativeBridge::setCallFunc([&](int code) { shares.push_back(code); });
    NativeExt::ShareNativeBridge::shareLineRun("hello", "");
    EXPECT_EQ(play("answer share 3\nanswer share 3\n"), Result::Failed);
    EXPECT_EQ(shares, std::vector<int>{3});
    EXPECT_EQ(runner->failure().rfind("line 2: answer share 3: no share is open", 0), 0u);
}

TEST_F(ScriptRunnerTest, ScreenshotWritesAPngOfTheWindowAndStateIsOneJsonLine) {
    const std::string shot = writableDir + "boot.png";
    EXPECT_EQ(play("screenshot " + shot), Result::Finished);
    const engine::Data png = engine::FileUtils::readFileSystem(shot);
    engine::RefPtr<engine::Image> image(engine::Image::create());
    ASSERT_TRUE(image->initWithImageData(png.getBytes(), png.getSize()));
    EXPECT_EQ(image->getWidth(), static_cast<int>(director()->getOpenGLView()->getFrameSize().width));

    engine::UserDefault::getInstance()->setIntegerForKey("masterVer:word", 3);
    engine::UserDefault::getInstance()->setIntegerForKey("masterVer:install_app", 0);
    out.str("");
    EXPECT_EQ(play("state\nquit\nstate\n"), Result::Quit);
    EXPECT_EQ(out.str(),
              "[    0.00 s] state\n"
              R"({"masterVer":{"install_app":0,"word":3},"ready":false,"scene":"logo","sceneType":0})"
              "\n[    0.00 s] quit\n");
}

}  // namespace
