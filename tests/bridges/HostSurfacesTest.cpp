/*
 * Checks the dialogs, ads, text field and notifications that the desktop host draws over the game.
 * A test calls start to install a DesktopHost, asks for a surface through the native bridges or
 * the ad module, and then presses the labels it finds in SurfaceLayer. The answers come back
 * through callbacks, the adCodes list, the log or the host's list of shown surfaces. Time is moved
 * by advance, so countdowns and closing times run without waiting. TearDown takes the host out
 * again before it is destroyed.
 */
#include <engine/Clock.h>
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/Renderer.h>
#include <engine/ScreenCapture.h>
#include <engine/SurfaceLayer.h>
#include <engine/Widget.h>
#include <host/DesktopHost.h>
#include <host/ImobileModule.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "GameFixture.h"
#include "Utils/AdNativeBridge.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/NotificationNativeBridge.h"

using engine::SurfaceLayer;
using host::DesktopHost;
using NativeExt::AdNativeBridge;
using NativeExt::CommonNativeBridge;

namespace {

// The desktop host's surfaces answered the way the window's player answers them: by pressing what
// is drawn, through the surface layer that sees the window's touches first.
class HostSurfacesTest : public GameFixture {
protected:
    // Called by each test and not from SetUp, because the settings differ and go in when the host
    // is made. The ad callback writes into this fixture's adCodes.
    void start(DesktopHost::Settings settings = {}) {
        desktop = std::make_unique<DesktopHost>(settings);
        host::HostActivity::install(desktop.get());
        runEmptyScene();
        AdNativeBridge::setAdCallBack([this](int code) { adCodes.push_back(code); });
    }
    // install was given a plain pointer while the fixture owns the host, so the host is
    // uninstalled first and freed second. The other way round would leave the pointer dangling.
    void TearDown() override {
        host::HostActivity::install(nullptr);
        desktop.reset();
        GameFixture::TearDown();
    }

    // The label showing the text, read across the lines it was wrapped into.
    static const engine::Text* labelOnScreen(const std::string& text) {
        // The walk does not stop at a match, so with several equal labels the last one visited is
        // returned. Line breaks are dropped from the label before comparing, so the text asked for
        // must not contain one. The result is null when nothing matches.
        const engine::Text* found = nullptr;
        const std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
            if (auto* label = dynamic_cast<const engine::Text*>(&node)) {
                std::string read = label->getString();
                std::erase(read, '\n');
                if (read == text)
                    found = label;
            }
            for (const engine::Node* child : node.getChildren())
                visit(*child);
        };
        for (const engine::Node* root : SurfaceLayer::getInstance().roots())
            visit(*root);
        return found;
    }
    // A click as the window makes it: the surfaces first, the game only when none took it.
    bool click(const engine::Vec2& point) {
        // Each phase is offered separately, and the result tells whether the surfaces took the
        // last one, Ended.
        bool taken = false;
        for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
            taken = SurfaceLayer::getInstance().touch(phase, point);
            if (!taken)
                touch(phase, point);
        }
        return taken;
    }
    // Clicks the middle of the label, so the press goes through the same hit testing as a real
    // touch. A missing label fails the test, but the assertion leaves just this method and the
    // caller carries on.
    void press(const std::string& label) {
        const engine::Text* found = labelOnScreen(label);
        ASSERT_NE(found, nullptr) << label;
        const engine::Size& size = found->getContentSize();
        click(found->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    std::vector<std::string> shown() const { return desktop->surfacesShown(); }

    std::unique_ptr<DesktopHost> desktop;
    std::vector<int> adCodes;
};

TEST_F(HostSurfacesTest, TheDialogsButtonsAnswerWithTheirCodeThroughTheSameSlotAsTheRunner) {
    start();
    std::vector<int> answers;
    // The code follows the order of the button labels: the first answers 0 and the second 1. Here
    // the second is pressed, and in the later dialog the first, which is why the answers end as 1,
    // 0.
    CommonNativeBridge::showReview([&](int code) { answers.push_back(code); }, "",
                                   "いつも聴いてくれてありがとう", "あとで", "レビューする",
                                   "今後表示しない");
    EXPECT_EQ(shown(), std::vector<std::string>{"review"});
    EXPECT_TRUE(click(engine::Vec2(10, 10))) << "the dialog is modal: a click beside it is no game touch";
    press("レビューする");
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(desktop->answerReviewDialog(1)) << "answered once";

    // A campaign's dialog has two buttons; the third, empty, is not drawn.
    CommonNativeBridge::showReview([&](int code) { answers.push_back(code); }, "新作配信中", "遊んでみてね",
                                   "閉じる", "見てみる");
    EXPECT_NE(labelOnScreen("新作配信中"), nullptr);
    EXPECT_EQ(labelOnScreen(""), nullptr);
    press("閉じる");
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
}

TEST_F(HostSurfacesTest, MessageBoxesStackAndCloseByTheirButtonOrTheRunnersAnswer) {
    start();
    CommonNativeBridge::showMsgBox("保存できませんでした", nullptr);
    CommonNativeBridge::showMsgBox("動画がありません", nullptr);
    EXPECT_EQ(shown(), (std::vector<std::string>{"message", "message"}));
    // Both boxes carry an OK label and the lookup returns the last one found, so this closes the
    // newer box. The older one is left for answerMessageBox, and a further answer finds nothing to
    // close.
    press("OK");
    EXPECT_TRUE(logged("host: message box closed: 動画がありません"));
    EXPECT_TRUE(desktop->answerMessageBox());
    EXPECT_TRUE(logged("host: message box closed: 保存できませんでした"));
    EXPECT_FALSE(desktop->answerMessageBox());
    EXPECT_TRUE(shown().empty());
}

TEST_F(HostSurfacesTest, TheTestVideoCountsDownAndItsCloseButtonCancelsIt) {
    DesktopHost::Settings settings;
    settings.videoSeconds = 5;
    start(settings);
    AdNativeBridge::showAdstirVideo();
    EXPECT_EQ(shown(), std::vector<std::string>{"video"});
    EXPECT_NE(labelOnScreen("test video"), nullptr);
    EXPECT_NE(labelOnScreen("5"), nullptr);
    // After 2.05 of the 5 seconds 2.95 are left, and the label shows them rounded up to 3.
    advance(2.05);
    EXPECT_NE(labelOnScreen("3"), nullptr);
    press("×");
    EXPECT_EQ(adCodes, (std::vector<int>{102, 106, 104}));
    EXPECT_TRUE(shown().empty());
    advance(5);
    EXPECT_EQ(adCodes.size(), 3u) << "a closed video answers nothing more";

    // Played to its end it is a finished one; a failed one shows nothing.
    AdNativeBridge::showAdstirVideo();
    // Running past the fifth second adds 102, 105, 104. The video closed early gave 106 in the
    // place of 105.
    advance(5.1);
    EXPECT_EQ(adCodes, (std::vector<int>{102, 106, 104, 102, 105, 104}));
    desktop->setNextVideoOutcome(DesktopHost::VideoOutcome::Fail);
    AdNativeBridge::showAdstirVideo();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(desktop->closeVideo());
}

TEST_F(HostSurfacesTest, AnInterstitialWaitsForItsCloseButtonInTheWindowAndClosesByItselfHeadless) {
    DesktopHost::Settings settings;
    // With no number of seconds set, the interstitial stays up until its button is pressed, here
    // still after 30 seconds.
    settings.interstitialSeconds = std::nullopt;
    start(settings);
    host::ImobileModule::registerSpotFullScreen("1", "2", "30");
    host::ImobileModule::showFullScreen("30");
    advance(30);
    EXPECT_EQ(shown(), std::vector<std::string>{"interstitial"});
    press("×");
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(logged("host: interstitial closed"));

    desktop->setInterstitialSeconds(3);
    host::ImobileModule::showFullScreen("30");
    // Stops just short of the 3 seconds; the next step brings the total to 3.1, so the closing
    // time is caught from both sides.
    advance(2.9);
    EXPECT_EQ(shown(), std::vector<std::string>{"interstitial"});
    advance(0.2);
    EXPECT_TRUE(shown().empty());
}

TEST_F(HostSurfacesTest, BannerAndInFeedBoxesShowAndHideAsAskedAndLetTouchesThrough) {
    start();
    host::ImobileModule::registerSpotInline("1", "2", "40");
    host::ImobileModule::showInline("40", host::ImobileModule::kAdTypeBanner,
                                    host::ImobileModule::kAlignCenter, host::ImobileModule::kAlignBottom,
                                    true);
    AdNativeBridge::showImobileNative();
    EXPECT_EQ(shown(), (std::vector<std::string>{"banner", "infeed"}));
    const engine::Text* banner = labelOnScreen("test banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getPosition().y, 0) << "at the bottom edge";
    // The point is inside the banner's label, and the click still comes back as not taken, so the
    // game would receive it.
    EXPECT_FALSE(click(banner->convertToWorldSpace(engine::Vec2(10, 10))));
    AdNativeBridge::hideImobileNative();
    host::ImobileModule::showInline("40", host::ImobileModule::kAdTypeBanner,
                                    host::ImobileModule::kAlignCenter, host::ImobileModule::kAlignBottom,
                                    false);
    EXPECT_TRUE(shown().empty());
}

// The room shows its in-feed card after the interstitial of its return, and the banner comes back
// with each scene: the phone keeps both under its full-screen and dialog windows all the same.
TEST_F(HostSurfacesTest, AdBoxesShownLaterStayUnderTheFullScreenAdAndTheDialog) {
    start();
    host::ImobileModule::registerSpotInline("1", "2", "40");
    host::ImobileModule::registerSpotFullScreen("1", "2", "30");
    // The full-screen ad and the dialog are opened first and the two boxes last, so stacking by
    // order of opening alone would fail the checks below.
    host::ImobileModule::showFullScreen("30");
    CommonNativeBridge::showReview([](int) {}, "新作配信中", "遊んでみてね", "閉じる", "見てみる");
    AdNativeBridge::showImobileNative();
    host::ImobileModule::showInline("40", host::ImobileModule::kAdTypeBanner,
                                    host::ImobileModule::kAlignCenter, host::ImobileModule::kAlignBottom,
                                    true);
    // Climbs from the label to its root and returns that root's place in the layer, where a higher
    // number is drawn later and so on top. A label that was not found gives -1.
    const auto drawnAt = [](const engine::Text* label) {
        const std::vector<const engine::Node*> roots = SurfaceLayer::getInstance().roots();
        for (size_t i = 0; i < roots.size(); ++i) {
            for (const engine::Node* node = label; node; node = node->getParent()) {
                if (node == roots[i])
                    return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int banner = drawnAt(labelOnScreen("test banner"));
    const int inFeed = drawnAt(labelOnScreen("test in-feed advertisement"));
    const int interstitial = drawnAt(labelOnScreen("test interstitial"));
    const int dialog = drawnAt(labelOnScreen("新作配信中"));
    // A missing surface would count as -1 and could pass the comparisons below as the lowest one,
    // so this has to be settled first.
    ASSERT_GE(std::min({banner, inFeed, interstitial, dialog}), 0);
    EXPECT_LT(std::max(banner, inFeed), std::min(interstitial, dialog));
    EXPECT_LT(interstitial, dialog);
}

TEST_F(HostSurfacesTest, TheTextFieldIsEditedAtItsCursorAndTheGameReadsWhatWasTyped) {
    start();
    CommonNativeBridge::initTextField(300, 380, 250, 336, "タップしてテキストを入力...");
    CommonNativeBridge::setTextFieldString("ラジオ");
    EXPECT_TRUE(shown().empty()) << "made hidden";
    // Keyboard input is wanted only while the field can be seen, so hiding it at the end of the
    // test must turn this off again.
    EXPECT_FALSE(SurfaceLayer::getInstance().takesText());
    CommonNativeBridge::setTextFieldVisible(true);
    EXPECT_EQ(shown(), std::vector<std::string>{"textField"});
    ASSERT_TRUE(SurfaceLayer::getInstance().takesText());
    EXPECT_NE(labelOnScreen("ラジオ|"), nullptr) << "the cursor at the end";

    SurfaceLayer& keyboard = SurfaceLayer::getInstance();
    // The line break goes in as one character, so two backspaces remove it and the "!" and leave
    // ラジオ日和. Home and Delete take the ラ away, 今日の goes in at the front, and Right and Left cancel
    // out. End and Left then leave the cursor before 和. One key press covers a whole character,
    // though these take several bytes.
    keyboard.text("日和\r\n!");
    keyboard.key(SurfaceLayer::Key::Backspace);
    keyboard.key(SurfaceLayer::Key::Backspace);
    keyboard.key(SurfaceLayer::Key::Home);
    keyboard.key(SurfaceLayer::Key::Delete);
    keyboard.text("今日の");
    keyboard.key(SurfaceLayer::Key::Right);
    keyboard.key(SurfaceLayer::Key::Left);
    keyboard.key(SurfaceLayer::Key::End);
    keyboard.key(SurfaceLayer::Key::Left);
    EXPECT_EQ(CommonNativeBridge::getTextFieldString(), "今日のジオ日和");
    EXPECT_NE(labelOnScreen("今日のジオ日|和"), nullptr);
    EXPECT_TRUE(click(engine::Vec2(400, 500))) << "a touch on the field is the field's";

    CommonNativeBridge::setTextFieldString("");
    EXPECT_NE(labelOnScreen("|タップしてテキストを入力..."), nullptr) << "an empty field shows its hint";
    CommonNativeBridge::setTextFieldVisible(false);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(SurfaceLayer::getInstance().takesText());
}

TEST_F(HostSurfacesTest, ANotificationWhoseTimeCameShowsForAMomentWhileTheGameRunsOrOnItsReturn) {
    DesktopHost::Settings settings;
    settings.notificationSeconds = 4;
    start(settings);
    // As the runner does after every frame.
    const auto frames = [this](double seconds) {
        // Steps of half a second, with the host asked after each one, so a notification comes up
        // at most one step after its time.
        for (double run = 0; run < seconds; run += 0.5) {
            advance(0.5);
            desktop->showDueNotifications();
        }
    };
    NativeExt::NotificationNativeBridge::registerNotificationOnce(60, "トークチャンスが回復したよ！", 1);
    frames(59);
    EXPECT_TRUE(shown().empty());
    // The total is now 60.5 seconds, just past the 60 asked for. Three more seconds are within the
    // four it stays up, and the 1.5 after those go beyond them.
    frames(1.5);
    EXPECT_EQ(shown(), std::vector<std::string>{"notification"});
    EXPECT_NE(labelOnScreen("トークチャンスが回復したよ！"), nullptr);
    EXPECT_TRUE(desktop->notificationLines().empty()) << "delivered once";
    frames(3);
    EXPECT_EQ(shown(), std::vector<std::string>{"notification"});
    frames(1.5);
    EXPECT_TRUE(shown().empty()) << "down after its four seconds";

    // Away with the engine stopped: the clock moves without frames, and the return cancels.
    NativeExt::NotificationNativeBridge::registerNotificationOnce(3600, "動画チャンスが回復したよ！", 2);
    NativeExt::NotificationNativeBridge::registerNotificationOnce(86400, "later", 1);
    // Two hours are past the first notification's 3600 seconds and short of the second's 86400.
    // showDueNotifications is not called here, so it is cancelAll that brings up the due one and
    // drops the other.
    engine::Clock::getInstance().advanceVirtual(7200);
    NativeExt::NotificationNativeBridge::cancelAll();
    EXPECT_NE(labelOnScreen("動画チャンスが回復したよ！"), nullptr);
    EXPECT_EQ(labelOnScreen("later"), nullptr);
}

TEST_F(HostSurfacesTest, TheScreenShowsTheSurfacesAndTheGamesOwnCaptureNeverDoes) {
    start();
    CommonNativeBridge::showMsgBox("保存できませんでした", nullptr);
    // The first renderer draws the game's stage and the second what the screen holds, surfaces
    // included. The same middle pixel is then compared between them.
    engine::Renderer frame;
    engine::Renderer seen(engine::Renderer::Holds::Screen);
    engine::RefPtr<engine::Image> stage(frame.renderStage());
    engine::RefPtr<engine::Image> screen(seen.renderStage());
    ASSERT_TRUE(stage && screen);
    const int x = stage->getWidth() / 2;
    const int y = stage->getHeight() / 2;
    EXPECT_NE(screen->getPixel(x, y), stage->getPixel(x, y)) << "the dialog's card over the middle";

    // Filled by the callback, which has to have run by the end of the tick. A failed capture
    // leaves it empty and stops the test before the file is read.
    std::string written;
    engine::ScreenCapture::captureScreen([&](bool ok, const std::string& path) { written = ok ? path : ""; },
                                         "capture.png");
    tick();
    ASSERT_FALSE(written.empty());
    const engine::Data png = engine::FileUtils::readFileSystem(written);
    engine::RefPtr<engine::Image> captured(engine::Image::create());
    ASSERT_TRUE(captured->initWithImageData(png.getBytes(), png.getSize()));
    // PNG keeps pixels exactly, so the captured one can be compared for equality with the stage
    // drawn without the message box.
    EXPECT_EQ(captured->getPixel(x, y), stage->getPixel(x, y));
}

}  // namespace
