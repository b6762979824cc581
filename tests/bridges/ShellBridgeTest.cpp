/*
 * Checks how the game's shell uses the bridges over its life cycle: launch, background, foreground
 * and video playback. The tests launch the game, bring the game data to a known state, often clear
 * the launch's own calls from the record, and then trigger one event. Results are read from two
 * places, the scripted host's calls in order and the flags in GameData. Video codes enter at the
 * host and end in the running scene's handler, which updates those flags and may ask for another
 * load.
 */
#include <string>
#include <vector>

#include "BridgeTestBase.h"
#include "Data/GameData.h"
#include "SceneKell.h"

using namespace std::string_literals;
using host::HostArgs;

namespace {

class ShellBridgeTest : public BridgeTestBase {
protected:
    // Looked up at each use and not stored, so that a test asks for it after launch() has run.
    SceneKell* scene() const { return SceneKell::getRunningSceneKell(); }
    GameData* gameData() const { return GameData::getInstance(); }
};

TEST_F(ShellBridgeTest, LaunchHooksTheVideoStateAndPreparesNotifications) {
    launch();
    // The game state, created to ask whether this is the first game, reads the app version.
    EXPECT_EQ(scripted.callNames(), (std::vector<std::string>{"onInitNotification", "getVerString"}));
    EXPECT_TRUE(scripted.state.notificationsReady);
    // The code comes straight after the launch, with no other setup, which proves that the launch
    // itself hooked the ad callback.
    scripted.answerAd(101);
    EXPECT_TRUE(gameData()->isVideoUnavailable);
}

TEST_F(ShellBridgeTest, BackgroundBeforeTheGameIsReadyOnlyReportsTheScreen) {
    launch();
    gameData()->setScreen("logo_screen");
    // Removes the launch's calls, so that the exact list below holds just what going to the
    // background caused.
    scripted.clearCalls();
    goBackground();
    EXPECT_EQ(scripted.callNames(), (std::vector<std::string>{"sendScreen", "sendAdbrixScreen"}));
    EXPECT_EQ(scripted.argsOf("sendAdbrixScreen"), std::vector<HostArgs>{HostArgs{"logo_screen"s}});
}

// Being ready and past the quiz phase is what adds onCancelAll in front of the two screen reports.
// Without both settings the list is that of the test before.
TEST_F(ShellBridgeTest, BackgroundOfAGamePastTheTutorialCancelsPendingNotifications) {
    launch();
    gameData()->setReady(true);
    gameData()->setTutorialPhase(GameData::kTutorialPhaseQuizFinished);
    gameData()->setScreen("main_screen");
    // Put straight into the host's state, so there is something to cancel without a registering
    // call in the record.
    scripted.state.notifications[1] = {60, "old"};
    scripted.clearCalls();
    goBackground();
    EXPECT_EQ(scripted.callNames(),
              (std::vector<std::string>{"onCancelAll", "sendScreen", "sendAdbrixScreen"}));
    EXPECT_TRUE(scripted.state.notifications.empty());
    EXPECT_EQ(scripted.argsOf("sendScreen"), std::vector<HostArgs>{HostArgs{"main_screen"s}});
}

TEST_F(ShellBridgeTest, ForegroundCancelsPendingNotificationsBeforeTheSceneHearsOfIt) {
    launch();
    goBackground();
    scripted.state.notifications[2] = {600, "video refilled"};
    scripted.clearCalls();
    // The order has to be observed from inside the event. Once goForeground() has returned, the
    // notifications are gone whichever came first.
    bool cancelledFirst = false;
    director()->getEventDispatcher()->addCustomEventListener(
        SceneKell::EVENT_COME_TO_FOREGROUND_MAIN_PRE,
        [&](engine::EventCustom*) { cancelledFirst = scripted.state.notifications.empty(); });
    goForeground();
    EXPECT_EQ(scripted.argsOf("onCancelAll"), std::vector<HostArgs>{HostArgs{3}});
    EXPECT_TRUE(cancelledFirst);
}

// Each code as the host sends it, through the entry point, the ad slot, the custom event and the
// running scene's handler.
struct VideoCodeCase {
    int code;
    bool answeredBefore, unavailableBefore;
    bool answeredAfter, unavailableAfter;
    // How often the code must make the game ask for another video.
    int loadRequests;
    bool rewarded;
};

class VideoCodeTest : public ShellBridgeTest, public ::testing::WithParamInterface<VideoCodeCase> {};

TEST_P(VideoCodeTest, ReachesTheRunningScenesHandler) {
    const VideoCodeCase& c = GetParam();
    launch();
    tick();
    // Both flags are set explicitly, so that a row can tell a flag the code changed from one it
    // left alone.
    gameData()->isVideoAnswered = c.answeredBefore;
    gameData()->isVideoUnavailable = c.unavailableBefore;
    scripted.clearCalls();
    scripted.answerAd(c.code);
    EXPECT_EQ(gameData()->isVideoAnswered, c.answeredAfter);
    EXPECT_EQ(gameData()->isVideoUnavailable, c.unavailableAfter);
    EXPECT_EQ(scripted.countCalls("loadAdstirVideo"), c.loadRequests);
    EXPECT_EQ(gameData()->videoRewarded, c.rewarded);
    // 200 and 999 reach the slot but are not taken up by the scene, so they leave the flags as
    // they were and write no handler line.
    const bool handled = c.code != 200 && c.code != 999;
    EXPECT_EQ(logged("SceneKell::eventHandler > adstirVideo"), handled);
}

// Codes 101 and 103 mark the video unavailable and request one load each, but differ in the
// answered flag. 100 turns unavailable from true to false, and 102 clears both flags. 105 alone
// sets the reward. Row 106 starts with both flags true to show that it changes neither.
INSTANTIATE_TEST_SUITE_P(CodeTable, VideoCodeTest,
                         ::testing::Values(VideoCodeCase{100, false, true, true, false, 0, false},
                                           VideoCodeCase{101, false, false, true, true, 1, false},
                                           VideoCodeCase{102, true, true, false, false, 0, false},
                                           VideoCodeCase{103, false, false, false, true, 1, false},
                                           VideoCodeCase{104, false, false, true, false, 0, false},
                                           VideoCodeCase{105, false, false, false, false, 0, true},
                                           VideoCodeCase{106, true, true, true, true, 0, false},
                                           VideoCodeCase{200, true, true, true, true, 0, false},
                                           VideoCodeCase{999, false, true, false, true, 0, false}),
                         [](const auto& info) { return "code" + std::to_string(info.param.code); });

TEST_F(ShellBridgeTest, ARewardedVideoRunsTheClosedHookOnceOnALaterTick) {
    launch();
    tick();
    int closed = 0;
    // Starts at the opposite of the expected value, so that false can only have come from the
    // hook.
    bool withoutReward = true;
    // A leftover from an earlier video, which showVideo() must reset before the new one starts.
    gameData()->isVideoFinishedWithoutReward = true;
    scene()->showVideo([&] {
        ++closed;
        withoutReward = gameData()->isVideoFinishedWithoutReward;
    });
    EXPECT_EQ(scripted.countCalls("showAdstirVideo"), 1);
    EXPECT_FALSE(gameData()->isVideoFinishedWithoutReward);
    for (int code : {102, 105, 104})
        scripted.answerAd(code);
    // Code 104 merely schedules the hook, which runs on the next tick and not inside the host's
    // answer. It is used up there, so the extra 104 further down doesn't run it again.
    EXPECT_EQ(closed, 0);
    tick();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(withoutReward);
    scripted.answerAd(104);
    tick();
    EXPECT_EQ(closed, 1);
}

// With 106 in place of 105 the video ends unrewarded, yet 104 still runs the hook. The hook must
// then find the flag set, since that is how it tells the two endings apart.
TEST_F(ShellBridgeTest, ACancelledVideoStillClosesWithoutReward) {
    launch();
    tick();
    bool withoutReward = false;
    scene()->showVideo([&] { withoutReward = gameData()->isVideoFinishedWithoutReward; });
    for (int code : {102, 106, 104})
        scripted.answerAd(code);
    tick();
    EXPECT_TRUE(withoutReward);
}

TEST_F(ShellBridgeTest, NoVideoIsPlayedWhileNoneIsAvailable) {
    launch();
    tick();
    scripted.answerAd(101);
    // Code 101 has itself caused a load request, which is dropped here along with the launch's
    // calls.
    scripted.clearCalls();
    scene()->showVideo([] {});
    EXPECT_EQ(scripted.countCalls("showAdstirVideo"), 0);
    // Makes a video available again, after which the request passes through to the host.
    scripted.answerAd(100);
    scene()->showAdstirVideo();
    EXPECT_EQ(scripted.countCalls("showAdstirVideo"), 1);
}

}  // namespace
