/*
 * Plays short scripts against a launched game and checks what the commands do to the game, the
 * host and the clock. play() parses a script and runs it with a fresh ScriptRunner, while the
 * game, the DesktopHost and the output stream live on through the test, so a script starts from
 * what the one before left behind. Results are read from the latest runner's Result and failure(),
 * from the frames the loop counted, and from the echoed lines and JSON in out. On the virtual
 * clock one second is 60 frames, which makes the length of a wait countable.
 */
#include <engine/Clock.h>
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/Json.h>
#include <engine/Scene.h>
#include <engine/UserDefault.h>
#include <engine/Widget.h>
#include <host/DesktopHost.h>

#include <algorithm>
#include <sstream>

#include "Data/GameData.h"
#include "GameFixture.h"
#include "Scene/PlaceholderScene.h"
#include "SceneKell.h"
#include "ScriptParser.h"
#include "ScriptRunner.h"
#include "StageCapture.h"
#include "Utils/AdNativeBridge.h"
#include "Utils/BuildSettings.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/ShareNativeBridge.h"
#include "Utils/TimeUtil.h"

namespace {

using Result = ScriptRunner::Result;

// The runner is declared last and so destroyed first, before the desktop, loop, capture and stream
// it was built on.
class ScriptRunnerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The host is installed before launch(), because the boot already uses it: it may open a
        // message box there.
        host::HostActivity::install(&desktop);
        launch();
    }
    void TearDown() override {
        // The installed pointer is to a member of this fixture, so it is taken back before the
        // fixture goes away.
        host::HostActivity::install(nullptr);
        GameFixture::TearDown();
    }

    // Replaces the runner, so failure(), screenshotCount() and isInBackground() asked afterwards
    // are those of this script. A script that does not parse fails the test and is run as an empty
    // one, which keeps value_or from touching a missing value.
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

TEST_F(ScriptRunnerTest, AWaitThatDoesNotComeTrueFailsAtItsBoundNamingTheSceneItEndedOn) {
    // Half-way through the wait the boot hands over to another scene than the one waited for.
    director()->getScheduler()->schedule(
        [](float) {
            engine::Scene* wrapper = engine::Scene::create();
            wrapper->addChild(PlaceholderScene::create(SceneKell::kScenePrologue));
            engine::Director::getInstance()->replaceScene(wrapper, 0.1f);
        },
        this, 0, 0, 1, false, "handOver");
    // The first wait is already true and costs no frame, so the 120 frames counted below are the 2
    // s of the second one alone.
    EXPECT_EQ(play("until scene logo\nuntil scene main within 2s\nstate\n"), Result::Failed);
    EXPECT_EQ(runner->failure(),
              "line 2: until scene main within 2s: not reached within 2 s (running scene: prologue)");
    EXPECT_EQ(loop.frameCount(), 120u);
    EXPECT_EQ(out.str().find("{"), std::string::npos) << "no step runs after the failed one";

    // A new loop counts from 0, so its count is the default bound in frames with nothing of the
    // first script in it.
    FrameLoop other(true);
    EXPECT_EQ(play("until scene story", other), Result::Failed);
    EXPECT_EQ(other.frameCount(), static_cast<unsigned long>(ScriptParser::kDefaultUntilSeconds * 60));
}

TEST_F(ScriptRunnerTest, EchoesTheWrittenLinesOnlyNotTheWindowsOwnWait) {
    EXPECT_EQ(play("wait 1s\n"), Result::Finished);
    // The stamp is 0.00 s because a line is echoed when its command starts, not when the wait is
    // over.
    EXPECT_EQ(out.str(), "[    0.00 s] wait 1s\n");

    out.str("");
    // Built by hand and not by parse(), this command has no written line, so there is nothing to
    // echo.
    ScriptCommand untilClosed;
    untilClosed.kind = ScriptCommand::Kind::Wait;
    untilClosed.seconds = 1;
    runner = std::make_unique<ScriptRunner>(ScriptRunner::Game{loop, *app, desktop, capture, ""}, out);
    EXPECT_EQ(runner->run({untilClosed}), Result::Finished);
    EXPECT_EQ(out.str(), "");
}

TEST_F(ScriptRunnerTest, UntilVisibleWaitsForANamedNodeToShowAndIsBounded) {
    auto* panel = engine::Node::create();
    panel->setName("panel");
    panel->setVisible(false);
    auto* closeButton = engine::Node::create();
    closeButton->setName("closeButton");
    panel->addChild(closeButton);
    SceneKell::getRunningSceneKell()->addChild(panel);
    // The panel is shown after 1 s. The lambda may keep the bare pointer, as the running scene
    // holds the panel by then.
    director()->getScheduler()->schedule([panel](float) { panel->setVisible(true); }, this, 0, 0, 1, false,
                                         "show");

    // A node inside a hidden parent is not visible either.
    EXPECT_EQ(play("until visible closeButton within 2s\n"), Result::Finished) << runner->failure();
    // The button itself was visible all along; the wait ends near frame 60 because that is when
    // its parent is shown. One frame either way is allowed for the order of the scheduler and the
    // check.
    EXPECT_NEAR(static_cast<double>(loop.frameCount()), 60, 1);
    // A path narrows the search to a closeButton under a panel, which by now is visible.
    EXPECT_EQ(play("until visible panel/closeButton within 1s\n"), Result::Finished);

    FrameLoop other(true);
    EXPECT_EQ(play("until visible settingsButton within 1s\n", other), Result::Failed);
    EXPECT_EQ(runner->failure(),
              "line 1: until visible settingsButton within 1s: not visible within 1 s (running scene: logo)");
    EXPECT_EQ(other.frameCount(), 60u);
}

TEST_F(ScriptRunnerTest, NodesListsTheShownNodesWithPathsKindsAndCentresThatTapTakes) {
    auto* holder = engine::Node::create();
    // The holder's offset of 100 plus the button's x of 220 gives the 320 expected in the list, so
    // the centres are those on the design area and not the ones within the parent.
    holder->setPosition(100, 0);
    auto* button = engine::Button::create();
    button->setName("startButton");
    button->setContentSize(engine::Size(100, 50));
    button->setPosition(220, 300);
    holder->addChild(button);
    auto* hidden = engine::Node::create();
    hidden->setName("panel");
    hidden->setVisible(false);
    // This child is visible in itself and is left out only because its parent is hidden.
    hidden->addChild(engine::Node::create());
    SceneKell::getRunningSceneKell()->addChild(holder);
    SceneKell::getRunningSceneKell()->addChild(hidden);

    EXPECT_EQ(play("nodes\n"), Result::Finished);
    const std::string listed = out.str();
    // A holder without a size is listed, and tapped, where what it shows lies.
    EXPECT_NE(listed.find("\n  [Node] Node (320, 300)\n  [Node]/startButton Button (320, 300)\n"),
              std::string::npos)
        << listed;
    EXPECT_EQ(listed.find("panel"), std::string::npos) << "hidden nodes and their children are left out";

    std::vector<engine::Widget::TouchEventType> events;
    button->addTouchEventListener(
        [&](engine::Ref*, engine::Widget::TouchEventType type) { events.push_back(type); });
    EXPECT_EQ(play("tap startButton\n"), Result::Finished) << runner->failure();
    // One press and one release: the tap landed on the button though it hangs under an unnamed
    // holder.
    EXPECT_EQ(events.size(), 2u);
}

// Popups share their button names; the one a tap means is the one on screen.
TEST_F(ScriptRunnerTest, ANameTapsTheMatchOnScreen) {
    std::vector<int> tapped;
    // The three buttons share name, size and place, and only the middle popup is shown. Taking
    // simply the first or the last match would pick a hidden one.
    for (int i = 0; i < 3; ++i) {
        auto* popup = engine::Node::create();
        popup->setVisible(i == 1);
        auto* button = engine::Button::create();
        button->setName("btn_challenge");
        button->setContentSize(engine::Size(100, 50));
        button->setPosition(270, 300);
        button->addTouchEventListener([&tapped, i](engine::Ref*, engine::Widget::TouchEventType type) {
            // A tap also sends BEGAN; counting ENDED alone gives one entry for a tap.
            if (type == engine::Widget::TouchEventType::ENDED)
                tapped.push_back(i);
        });
        popup->addChild(button);
        SceneKell::getRunningSceneKell()->addChild(popup);
    }
    EXPECT_EQ(play("tap btn_challenge\n"), Result::Finished) << runner->failure();
    EXPECT_EQ(tapped, std::vector<int>{1});
}

TEST_F(ScriptRunnerTest, AwayMovesTheVirtualClockAndRunsTheForegroundSequence) {
    int resumed = 0;
    SceneKell::getRunningSceneKell()->setResumeHook([&] { ++resumed; });
    const double before = engine::Clock::getInstance().wallTime();
    EXPECT_EQ(play("wait 1s\naway 2h\n"), Result::Finished) << runner->failure();
    // 1 s of waiting and 2 h away make 1 + 7200 = 7201 s on the wall clock.
    EXPECT_NEAR(engine::Clock::getInstance().wallTime() - before, 7201.0, 1e-3);
    // The 60 frames are those of the wait: away jumps the clock without running the game for the
    // hours between.
    EXPECT_EQ(loop.frameCount(), 60u);
    EXPECT_EQ(resumed, 0) << "the scene resumes once the server time has answered";
    // These few frames let the answer to the server time request arrive, and with it the resume.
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
    // The pairs close, so this script leaves the game in the foreground, and the lone foreground
    // after it has nothing to return from.
    EXPECT_EQ(play("background\nwait 10m\nforeground\nbackground\nforeground\n"), Result::Finished)
        << runner->failure();
    EXPECT_EQ(play("foreground\n"), Result::Failed);
    EXPECT_EQ(runner->failure(), "line 1: foreground: the game is not in the background");
    EXPECT_EQ(play("background\nbackground\n"), Result::Failed);
    EXPECT_EQ(runner->failure(), "line 2: background: the game is already in the background");
    // A failed script does not undo its earlier steps: the first background still holds.
    EXPECT_TRUE(runner->isInBackground());
    EXPECT_EQ(play("background\naway 1h\n"), Result::Failed);

    // Built with false, this loop runs on the real clock, which a script can't move forward.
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
    // The closeButton is visible in itself but sits in a hidden panel. It must be reported as not
    // visible, a different fault from a name that is nowhere in the scene.
    auto* hidden = engine::Node::create();
    hidden->setName("panel");
    hidden->setVisible(false);
    auto* inside = engine::Node::create();
    inside->setName("closeButton");
    hidden->addChild(inside);
    SceneKell::getRunningSceneKell()->addChild(button);
    SceneKell::getRunningSceneKell()->addChild(hidden);

    // A plain name and the same name after // find the same button, so the two taps give two pairs
    // of BEGAN and ENDED.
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
    // The outcome has to be set before the video is shown. It outlasts the runner that set it, as
    // play() makes a new one for the next script.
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
    // The number in the script is the code handed to the dialog's callback.
    EXPECT_EQ(play("answer review 2"), Result::Finished);
    EXPECT_EQ(reviews, std::vector<int>{2});

    std::vector<int> shares;
    NativeExt::ShareNativeBridge::setCallFunc([&](int code) { shares.push_back(code); });
    NativeExt::ShareNativeBridge::shareLineRun("hello", "");
    // The first answer closes the share, so the same line again finds none open. The code already
    // delivered stays delivered.
    EXPECT_EQ(play("answer share 3\nanswer share 3\n"), Result::Failed);
    EXPECT_EQ(shares, std::vector<int>{3});
    EXPECT_EQ(runner->failure().rfind("line 2: answer share 3: no share is open", 0), 0u);
    // One share leaves one entry in the outbox; the refused answer adds none.
    EXPECT_EQ(desktop.outboxCount(), 1);
}

TEST_F(ScriptRunnerTest, ThePressesOfTheHostsSurfacesAndTypingGoThroughWhatTheWindowsPlayerUses) {
    EXPECT_EQ(play("answer message"), Result::Failed);
    EXPECT_EQ(runner->failure(), "line 1: answer message: no message box is open");
    EXPECT_EQ(play("type hello"), Result::Failed);
    EXPECT_EQ(runner->failure(), "line 1: type hello: no text field is on screen");

    // The boot's own message (no server answers here) is closed first.
    EXPECT_EQ(play("wait 1s"), Result::Finished);
    // Each answer closes one box, so this goes on until none is left and the answer below can only
    // meet the box opened here.
    while (desktop.isMessageBoxOpen())
        desktop.answerMessageBox();
    NativeExt::CommonNativeBridge::showMsgBox("save failed", nullptr);
    NativeExt::CommonNativeBridge::initTextField(300, 380, 250, 336, "hint");
    NativeExt::CommonNativeBridge::setTextFieldString("On air");
    NativeExt::CommonNativeBridge::setTextFieldVisible(true);
    std::vector<int> codes;
    NativeExt::AdNativeBridge::setAdCallBack([&](int code) { codes.push_back(code); });
    NativeExt::AdNativeBridge::showAdstirVideo();
    // Drops the echoes so far, so that the JSON lines read back below are those of the next
    // script.
    out.str("");
    // The video is answered while the message box is open too: an answer goes to the surface it
    // names. Of the two blanks after type the second is part of the text, so " today,   again" is
    // added to "On air".
    EXPECT_EQ(play("wait 500ms\nstate\nanswer video\nanswer message\ntype  today,   again\nstate\n"),
              Result::Finished);
    EXPECT_EQ(codes, (std::vector<int>{102, 106, 104}));
    std::vector<picojson::value> states;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // Echoed commands start with a bracket and state lines with a brace, which is enough to
        // tell them apart.
        if (line.starts_with("{")) {
            states.emplace_back();
            // An empty string from parseJson means that the line parsed.
            ASSERT_EQ(engine::parseJson(states.back(), line), "");
        }
    }
    ASSERT_EQ(states.size(), 2u);
    // The order is not that of opening: the message box was opened before the other two and is
    // listed last.
    EXPECT_EQ(states[0].get("hostSurfaces").serialize(), R"(["textField","video","message"])");
    EXPECT_EQ(states[1].get("hostSurfaces").serialize(), R"(["textField"])");
    EXPECT_EQ(states[1].get("textField").to_str(), "On air today,   again") << "typed as written";
    EXPECT_EQ(NativeExt::CommonNativeBridge::getTextFieldString(), "On air today,   again");
}

TEST_F(ScriptRunnerTest, ScreenshotWritesAPngOfTheWindowAndStateIsOneJsonLine) {
    const std::string shot = writableDir + "boot.png";
    EXPECT_EQ(play("screenshot " + shot), Result::Finished);
    const engine::Data png = engine::FileUtils::readFileSystem(shot);
    engine::RefPtr<engine::Image> image(engine::Image::create());
    ASSERT_TRUE(image->initWithImageData(png.getBytes(), png.getSize()));
    EXPECT_EQ(image->getWidth(), static_cast<int>(director()->getOpenGLView()->getFrameSize().width));
    EXPECT_EQ(runner->screenshotCount(), 1);
    // The folder no-folder was not created, so the file can't be written and the script fails.
    EXPECT_EQ(play("screenshot " + writableDir + "no-folder/boot.png"), Result::Failed);
    // The count is 0 and not 1, as it belongs to the new runner, whose only screenshot failed.
    EXPECT_EQ(runner->screenshotCount(), 0);

    // These keys come back under masterVer without their prefix, and a version of 0 is listed like
    // the others.
    engine::UserDefault::getInstance()->setIntegerForKey("masterVer:word", 3);
    engine::UserDefault::getInstance()->setIntegerForKey("masterVer:install_app", 0);
    GameData* game = GameData::getInstance();
    game->serverTimeFailed = true;
    game->gameCleared = true;
    game->feverRequested = 2;
    game->eventChanceRouteId = "3.1";
    BKUtils::TimeUtil::setDiffTimeFromServer(42);
    out.str("");
    // The script ends at quit, so the second state prints nothing and the quit echo is the last
    // line of the output.
    EXPECT_EQ(play("state\nquit\nstate\n"), Result::Quit);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("[    0.00 s] state\n{", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with("}\n[    0.00 s] quit\n")) << text;
    const size_t begin = text.find('{');
    picojson::value state;
    // With a single state printed, the first and the last brace in the output enclose its whole
    // object.
    ASSERT_EQ(engine::parseJson(state, text.substr(begin, text.rfind('}') + 1 - begin)), "");
    EXPECT_EQ(state.get("scene").to_str(), "logo");
    EXPECT_EQ(state.get("sceneType").get<double>(), 0);
    EXPECT_FALSE(state.get("ready").get<bool>());
    EXPECT_EQ(state.get("masterVer").serialize(), R"({"install_app":0,"word":3})");
    EXPECT_EQ(state.get("serverMasterVer").serialize(), "{}")
        << "no server versions before the master package is read";
    // No command here waits, so the clock still stands at the start time and now differs from it
    // by the 42 s of server difference alone.
    EXPECT_EQ(state.get("now").get<double>(), kStartTime + 42);
    EXPECT_EQ(state.get("serverTimeDiff").get<double>(), 42);
    EXPECT_TRUE(state.get("serverTimeFailed").get<bool>());
    const picojson::value& flags = state.get("flags");
    EXPECT_TRUE(flags.get("gameCleared").get<bool>());
    EXPECT_FALSE(flags.get("isFever").get<bool>());
    EXPECT_EQ(flags.get("feverRequested").get<double>(), 2);
    EXPECT_EQ(flags.get("eventChanceRouteId").to_str(), "3.1");
    EXPECT_EQ(state.get("share").serialize(),
              R"({"answerPending":false,"outbox":0,"popup":null,"service":null})");
    // Only the type is checked: these flags have to be present as booleans, whatever the boot left
    // in them.
    for (const char* handOver : {"returnWithCurtain", "openAlbumOnReturn", "storyFromAlbum", "isEventChance",
                                 "afterStageUp", "versionUpdated", "afterStoryPart"})
        EXPECT_TRUE(flags.get(handOver).is<bool>()) << handOver;
    EXPECT_FALSE(state.contains("player")) << "no player record before the game is loaded";
}

}  // namespace
