/*
 * Runs the bridges against the desktop host, which plays out videos and shares over engine time. A
 * test first calls start(), which builds and installs the host and hooks the ad callback, then
 * issues bridge calls and moves time forward with tick() or advance(). The ad codes are gathered
 * together with their arrival time, so both order and delay can be checked. Shares and dialogs can
 * also be answered by hand through the host object.
 */
#include <engine/Clock.h>
#include <host/DesktopHost.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "GameFixture.h"
#include "Utils/AdNativeBridge.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/NotificationNativeBridge.h"
#include "Utils/ShareNativeBridge.h"

using host::DesktopHost;
using NativeExt::AdNativeBridge;

namespace {

class DesktopHostTest : public GameFixture {
protected:
    // May be called again within a test to change the outcome. That replaces the host and the
    // callback but keeps the codes gathered so far.
    void start(DesktopHost::VideoOutcome outcome) {
        DesktopHost::Settings settings;
        settings.appVersion = "1.4.2";
        settings.installedPackages = {"jp.example.other"};
        settings.videoOutcome = outcome;
        desktop = std::make_unique<DesktopHost>(settings);
        // The host is passed as a plain pointer, and the fixture keeps the ownership. It has to be
        // in place before the first bridge call.
        host::HostActivity::install(desktop.get());
        runEmptyScene();
        AdNativeBridge::setAdCallBack([this](int code) {
            codes.push_back({code, engine::Clock::getInstance().wallTime()});
        });
    }
    // Drops the arrival times, so that the order of codes compares as a plain list.
    std::vector<int> codesOnly() const {
        std::vector<int> only;
        for (const auto& [code, at] : codes)
            only.push_back(code);
        return only;
    }

    std::unique_ptr<DesktopHost> desktop;
    std::vector<std::pair<int, double>> codes;
};

// Loading yields 100 and showing yields 102 by the next tick. After 4.5 seconds nothing more has
// come, and one further second crosses the 5 second playing time and brings 105 followed by 104.
TEST_F(DesktopHostTest, ARewardedVideoStartsAtOnceAndRewardsAfterItsPlayingTime) {
    start(DesktopHost::VideoOutcome::Reward);
    AdNativeBridge::loadAdstirVideo(0);
    advance(1.5);
    AdNativeBridge::showAdstirVideo();
    tick();
    EXPECT_EQ(codesOnly(), (std::vector<int>{100, 102}));
    advance(4.5);
    EXPECT_EQ(codesOnly().size(), 2u);
    advance(1);
    ASSERT_EQ(codesOnly(), (std::vector<int>{100, 102, 105, 104}));
    // The arrival times can only fall on a frame, so the 5 seconds are compared with a small
    // tolerance.
    EXPECT_NEAR(codes[2].second - codes[1].second, 5.0, 0.05);
}

TEST_F(DesktopHostTest, SettingsMakeTheVideoFailOrCancel) {
    start(DesktopHost::VideoOutcome::Fail);
    AdNativeBridge::loadAdstirVideo(0);
    AdNativeBridge::showAdstirVideo();
    advance(2);
    EXPECT_EQ(codesOnly(), (std::vector<int>{103, 101}));

    // The second start() appends to the same list, so the codes of the failed video have to go
    // first.
    codes.clear();
    start(DesktopHost::VideoOutcome::Cancel);
    AdNativeBridge::showAdstirVideo();
    advance(6);
    EXPECT_EQ(codesOnly(), (std::vector<int>{102, 106, 104}));
}

// The override is used up by the first video, which gives 102, 106, 104. The second falls back to
// the configured reward and gives 105 in the middle. Advancing 6 seconds outlasts the playing
// time, so the two videos can't overlap.
TEST_F(DesktopHostTest, TheNextVideoOutcomeHoldsForOneVideoOnly) {
    start(DesktopHost::VideoOutcome::Reward);
    desktop->setNextVideoOutcome(DesktopHost::VideoOutcome::Cancel);
    AdNativeBridge::showAdstirVideo();
    advance(6);
    AdNativeBridge::showAdstirVideo();
    advance(6);
    EXPECT_EQ(codesOnly(), (std::vector<int>{102, 106, 104, 102, 105, 104}));
}

// Answering by hand with 2 closes the first share, and the second that passes adds no automatic
// answer. The second share is left alone and ends with kShareDone, after which no sheet is open
// and a manual answer is refused.
TEST_F(DesktopHostTest, TheRunnerMayAnswerAShareBeforeItClosesByItself) {
    start(DesktopHost::VideoOutcome::Reward);
    std::vector<int> answers;
    const auto keep = [&](int code) { answers.push_back(code); };
    NativeExt::ShareNativeBridge::setCallFunc(keep);
    NativeExt::ShareNativeBridge::shareLineRun("first", "");
    EXPECT_TRUE(desktop->answerShareSheet(2));
    advance(1);
    // Registered again because the first answer emptied the slot.
    NativeExt::ShareNativeBridge::setCallFunc(keep);
    NativeExt::ShareNativeBridge::shareLineRun("second", "");
    advance(1);
    EXPECT_FALSE(desktop->answerShareSheet(2));
    EXPECT_EQ(answers, (std::vector<int>{2, DesktopHost::kShareDone}));
}

TEST_F(DesktopHostTest, ServesTheDeviceFactsAndKeepsNotifications) {
    start(DesktopHost::VideoOutcome::Reward);
    EXPECT_EQ(NativeExt::CommonNativeBridge::getAppVersion(), "1.4.2");
    EXPECT_TRUE(NativeExt::CommonNativeBridge::isInstalledApp("jp.example.other"));
    NativeExt::NotificationNativeBridge::registerNotificationOnce(3725, "talks refilled", 1);
    EXPECT_EQ(desktop->notificationLines(), std::vector<std::string>{"#1 in 3725 s: talks refilled"});
    NativeExt::CommonNativeBridge::launchBrowser("https://example.org/store");
    EXPECT_TRUE(logged("host: browser opens https://example.org/store"));
}

// No answer comes by itself, even after 10 seconds. The empty title and missing third button show
// up in the log as [] and a bare "3: ". The dialog takes one answer, and the repeat returns false.
TEST_F(DesktopHostTest, TheReviewDialogWaitsForTheRunnersAnswer) {
    start(DesktopHost::VideoOutcome::Reward);
    std::vector<int> answers;
    NativeExt::CommonNativeBridge::showReview([&](int code) { answers.push_back(code); }, "", "Enjoying?",
                                              "Review", "Later");
    EXPECT_TRUE(logged("host: review dialog: [] Enjoying? (1: Review / 2: Later / 3: )"));
    advance(10);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(desktop->answerReviewDialog(1));
    EXPECT_FALSE(desktop->answerReviewDialog(1));
    EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(DesktopHostTest, ASharePutsTextAndImageInTheOutboxThenAnswers) {
    start(DesktopHost::VideoOutcome::Reward);
    const std::string capture = writableDir + "capture.png";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the share reads the file.
    std::ofstream(capture, std::ios::binary) << "PNGDATA";
    int answers = 0;
    NativeExt::ShareNativeBridge::setCallFunc([&](int) { ++answers; });
    NativeExt::ShareNativeBridge::shareLineRun("look at this", capture.c_str());
    tick();
    EXPECT_EQ(answers, 1);
    std::ifstream text(desktop->outboxPath() + "1-line.txt");
    std::ifstream image(desktop->outboxPath() + "1-line.png");
    // The empty braces stand for the end-of-stream iterator, so the whole file is compared,
    // including the blank line between the service and the text.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(text), {}), "service: line\n\nlook at this");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(image), {}), "PNGDATA");
}

}  // namespace
