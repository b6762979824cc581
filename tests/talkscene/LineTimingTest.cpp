#include "Scene/StoryScene.h"
#include "TalkSceneFixture.h"

// The next tap is taken once the line's in-transition is over and its longest effect has played;
// a line that advances by itself waits its delay on top instead.
namespace {

struct TimingCase {
    const char* name;
    MasterTables::Row effects;         // of the line under test
    const char* previousOut = "none";  // out-transition of the line before it
    double seconds;                    // from the tap that presents it until the next tap is taken
    bool advancesByItself = false;     // then: until the line after it is presented
};

void PrintTo(const TimingCase& timing, std::ostream* out) {
    *out << timing.name;
}

constexpr double kThird = 1.0 / 3.0;
constexpr double kFade = 0.5;  // the overlays' fades: 15 frames at 30 a second

class LineTimingTest : public TalkSceneFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LineTimingTest, TheLongestEffectDecidesWhenTheNextTapIsTaken) {
    const TimingCase& timing = GetParam();
    ASSERT_TRUE(MasterTables::fill(
        sqliteDAO::kTableStory,
        {{{"storyId", "3"}, {"stageId", "3"}, {"charaId", "1"}, {"part", "1"}, {"talkRouteId", "1003"}}}));
    fillLines(sqliteDAO::kTableStoryTalkDetail,
              {line("1003", "はじまり", {{"out_effect", timing.previousOut}}),
               line("1003.1", "ためし", timing.effects), line("1003.1.1", "おわり")});
    initGame();
    ASSERT_NE(show<StoryScene>(), nullptr);
    next();
    ASSERT_EQ(talk()->getCurrentRouteId(), "1003.1");
    EXPECT_FALSE(talk()->isTapAccepted());
    tapScreen();  // refused while the line is presented
    ASSERT_EQ(talk()->getCurrentRouteId(), "1003.1");

    const float step = director()->getTickStep();
    int ticks = 0;
    auto done = [&] {
        return timing.advancesByItself ? talk()->getCurrentRouteId() == "1003.1.1" : talk()->isTapAccepted();
    };
    while (!done() && ticks < 600) {
        tick();
        ++ticks;
    }
    EXPECT_NEAR(ticks * step, timing.seconds, 3 * step);
}

INSTANTIATE_TEST_SUITE_P(
    EffectKinds, LineTimingTest,
    ::testing::Values(
        TimingCase{"NoEffect", {}, "none", 0},
        TimingCase{"UnknownKeyword", {{"bg_effect", "sparkle"}}, "none", 0},
        TimingCase{"Quake", {{"bg_effect", "quake"}}, "none", 0.5 - kThird},
        TimingCase{"QuakeLong", {{"bg_effect", "quake_long"}}, "none", 1.3 - kThird},
        TimingCase{"SlideWhiteout", {{"bg_effect", "slide_whiteout"}}, "none", 2 - kThird},
        TimingCase{"SlideBlackout", {{"bg_effect", "slide_blackout"}}, "none", 2 - kThird},
        TimingCase{"SlideWhiteoutSlow", {{"bg_effect", "slide_whiteout_slow"}}, "none", 91.0 / 30 - kThird},
        TimingCase{"SlideBlackoutSlow", {{"bg_effect", "slide_blackout_slow"}}, "none", 91.0 / 30 - kThird},
        TimingCase{"Twinkle", {{"screen_effect", "twinkle"}}, "none", 0},
        TimingCase{
            "TheLongerOfTwo", {{"bg_effect", "quake"}, {"screen_effect", "twinkle"}}, "none", 0.5 - kThird},
        TimingCase{"TextBoxAnimationsDoNotCount", {{"textbox_anim", "close"}}, "none", 0},
        TimingCase{"BlackIn", {{"in_effect", "black_in"}}, "none", kFade},
        TimingCase{"WhiteInThenQuakeLong",
                   {{"in_effect", "white_in"}, {"bg_effect", "quake_long"}},
                   "none",
                   kFade + 1.3 - kThird},
        TimingCase{"PreviousLineBlacksOut", {}, "black_out", kFade},
        TimingCase{"PreviousLineWhitesOut", {{"in_effect", "white_in"}}, "white_out", 2 * kFade},
        TimingCase{
            "AdvancesByItself", {{"skip_tap", "on"}, {"skip_tap_delay", "0.5"}}, "none", kThird + 0.5, true},
        TimingCase{"AdvancesByItselfAfterQuakeLong",
                   {{"skip_tap", "on"}, {"skip_tap_delay", "2.0"}, {"bg_effect", "quake_long"}},
                   "none",
                   3.3,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
