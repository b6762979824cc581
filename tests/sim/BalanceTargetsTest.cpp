/*
 * Pacing figures are built by hand here and judged without playing a run: against targets, against
 * a baseline, and after a trip through JSON. The two helpers at the top make one profile's figures
 * and wrap them in a record, so a test can change one figure and keep the rest equal. The
 * reduction of a run to such figures is tested from a small hand-made run whose gaps can be added
 * up on paper.
 */
#include <gtest/gtest.h>

#include "BalanceTargets.h"
#include "BaselineComparison.h"

namespace {

// The 90 days and seed 1 are the same as in dailyTargets(), so a record differs from the targets
// in its figures alone.
PacingRecord recordOf(const std::string& profile, ProfilePacing pacing) {
    return PacingRecord{90, 1, {{profile, std::move(pacing)}}};
}

// An empty lastStory leaves out story 3.4 and character 3 as well, so one argument makes both day
// targets unreached. With 30, story 1.2 falls on day 3 and story 3.4 on day 30.
ProfilePacing pacing(std::optional<double> lastStory, double gap, double waste) {
    ProfilePacing p;
    p.lastStoryDay = lastStory;
    p.longestGapDays = gap;
    p.wastedShare = waste;
    p.storyDays = {{"1.2", 3}};
    if (lastStory) {
        p.storyDays["3.4"] = *lastStory;
        p.charaLastStoryDays[3] = *lastStory;
    }
    p.pointsByDay = {100, 250, 400};
    return p;
}

// A pair of numbers is a range to land in, a single number an upper limit. Together they make four
// targets, the count that the check below relies on.
BalanceTargets dailyTargets() {
    std::string error;
    auto targets = BalanceTargets::fromJson(
        R"({"days": 90, "seed": 1, "profiles": {"daily": {"lastStoryDay": [25, 35], "longestGapDays": 5,
            "wastedShare": 0.3, "charaLastStoryDay": {"3": [25, 35]}}}})",
        error);
    EXPECT_TRUE(targets) << error;
    return *targets;
}

TEST(BalanceTargets, EachTargetIsHeldOrMissedWithWhatWasMeasured) {
    const BalanceTargets targets = dailyTargets();
    // Day 30 lies in 25 to 35 for the last story and for character 3, the gap of 4 is under 5 and
    // the share of 0.1 under 0.3. The distance is 0 because 30 is halfway between 25 and 35.
    const auto held = targets.check(recordOf("daily", pacing(30, 4, 0.1)));
    ASSERT_EQ(held.size(), 4u);
    EXPECT_TRUE(BalanceTargets::allHeld(held)) << BalanceTargets::table(held);
    EXPECT_EQ(held[0].distance, 0) << "the middle of the range";

    // Each of the four is missed: two days were not reached, the gap of 6 is over 5 and the share
    // of 0.5 over 0.3.
    const auto missed = targets.check(recordOf("daily", pacing(std::nullopt, 6, 0.5)));
    EXPECT_EQ(std::count_if(missed.begin(), missed.end(), [](const auto& r) { return r.held; }), 0);
    const std::string table = BalanceTargets::table(missed);
    EXPECT_NE(table.find("daily    last story of 3    day 25 to 35    not reached  missed"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("wasted at the cap  at most 30 %    50.0 %       missed"), std::string::npos)
        << table;

    // The record holds casual while the targets name daily. A profile absent from the record
    // counts as a miss and is not skipped.
    const auto notPlayed = targets.check(recordOf("casual", pacing(30, 4, 0.1)));
    EXPECT_FALSE(BalanceTargets::allHeld(notPlayed));
    EXPECT_EQ(notPlayed[0].measured, "not played");
}

TEST(BalanceTargets, TheScoreRanksMissesFirstThenNearnessToTheMiddle) {
    const BalanceTargets targets = dailyTargets();
    // A lower score is better. The day given here goes to the last story and to character 3's last
    // story alike, so moving it shifts two targets at once.
    const auto score = [&](std::optional<double> last, double gap) {
        return BalanceTargets::score(targets.check(recordOf("daily", pacing(last, gap, 0.1))));
    };
    EXPECT_LT(score(30, 1), score(34, 1));
    // Day 34 and a gap of 4.9 are both just inside their limits, while day 36 is one day outside
    // with an easy gap. The near miss must still score worse.
    EXPECT_LT(score(34, 4.9), score(36, 1)) << "any miss weighs more than every held target";
    // Among misses the distance decides: day 40 is 5 days past the range and day 60 is 25 past it.
    EXPECT_LT(score(40, 1), score(60, 1));
    EXPECT_LT(score(60, 1), score(std::nullopt, 1)) << "not reached is farther than the run's end";
}

TEST(BalanceTargets, ABadFileSaysWhatIsWrong) {
    // The expected text is a part of the message, usually the path to the member at fault. The
    // third case has two faults, days of 0 and no profiles, and the days must be named. A share is
    // a fraction, so 30 is refused where 0.3 would pass.
    const std::pair<const char*, const char*> cases[] = {
        {"[", "not JSON"},
        {"{}", "states no profile's targets"},
        {R"({"days": 0, "profiles": {}})", "days: takes a whole number from 1 to 365"},
        {R"({"pace": 1})", "pace: not a member"},
        {R"({"profiles": {"weekly": {}}})", "weekly: no such profile"},
        {R"({"profiles": {"daily": {"lastStoryDay": [35, 25]}}})",
         "daily.lastStoryDay: takes a range of days"},
        {R"({"profiles": {"daily": {"wastedShare": 30}}})", "daily.wastedShare: takes a share"},
        {R"({"profiles": {"daily": {"charaLastStoryDay": {"x": [1, 2]}}}})", "daily.charaLastStoryDay.x"},
        {R"({"profiles": {"daily": {"fun": 1}}})", "daily.fun: no such target"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(BalanceTargets::fromJson(text, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
    }
}

TEST(PacingRecord, ARecordReadsBackAsItWasWritten) {
    const PacingRecord record = recordOf("daily", pacing(30.123456, 4, 0.25));
    std::string error;
    const auto read = PacingRecord::fromJson(record.toJson(), error);
    ASSERT_TRUE(read) << error;
    const ProfilePacing& daily = read->profiles.at("daily");
    // Writing rounds, so 30.123456 comes back as 30.12346.
    EXPECT_DOUBLE_EQ(*daily.lastStoryDay, 30.12346);
    EXPECT_EQ(daily.storyDays.size(), 2u);
    EXPECT_EQ(daily.pointsByDay, (std::vector<long long>{100, 250, 400}));
    // Once rounded, the figures no longer change, so a second trip has to give the same text as
    // the first.
    EXPECT_EQ(read->toJson(), PacingRecord::fromJson(read->toJson(), error)->toJson());
    // The second text has its days and seed in place but a number where storyDays needs an object,
    // so the fault lies deep inside a profile.
    for (const char* bad : {"{}", R"({"days": 1, "seed": 1, "profiles": {"daily": {"storyDays": 3}}})"})
        EXPECT_FALSE(PacingRecord::fromJson(bad, error)) << bad;
}

TEST(ProfilePacing, TheGapsRunFromTheStartToTheLastStoryOrTheRunsEnd) {
    SimRun run;
    run.days = 20;
    run.lastChara = 2;
    run.lastPartOf = {{1, 2}, {2, 2}};
    // Keys are character and part. In order of days the stories fall on 1.5, 2, 8 and 9, so the
    // gaps from day 0 are 1.5, 0.5, 6 and 1, and the longest is 6.
    run.partDays = {{{1, 1}, 1.5}, {{1, 2}, 2}, {{2, 1}, 8}, {{2, 2}, 9}};
    run.playingSeconds = 1000;
    run.playingCapSeconds = 250;
    const ProfilePacing full = ProfilePacing::of(run);
    EXPECT_EQ(full.longestGapDays, 6);
    // The last story is the last part of lastChara, here part 2 of character 2. Once it is watched
    // the 11 days left of the 20 are no gap, or the longest would be 11 and not 6.
    EXPECT_EQ(*full.lastStoryDay, 9);
    EXPECT_EQ(full.charaLastStoryDays, (std::map<int, double>{{1, 2}, {2, 9}}));
    // 250 of the 1000 seconds played were spent at the cap.
    EXPECT_DOUBLE_EQ(full.wastedShare, 0.25);

    // Without the final part the story is unfinished, so the wait after day 8 runs to day 20 and
    // makes a gap of 12.
    run.partDays.erase({2, 2});
    const ProfilePacing cut = ProfilePacing::of(run);
    EXPECT_FALSE(cut.lastStoryDay);
    EXPECT_EQ(cut.longestGapDays, 12) << "from the last story watched to the run's end";
}

TEST(BaselineComparison, MovesWithinTheTolerancesPassAndFartherOnesAreCounted) {
    const PacingRecord baseline = recordOf("daily", pacing(30, 4, 0.1));
    EXPECT_EQ(BaselineComparison::of(baseline, baseline, {}).text,
              "daily: as the baseline\nwithin the tolerances of the baseline\n");

    // The default tolerances must let both moves pass: 0.4 days on story 3.4, and 400 to 420
    // points, which is 5 %. They are still listed in the text, so passing does not mean going
    // unmentioned.
    ProfilePacing near = pacing(30.4, 4, 0.1);
    near.pointsByDay.back() = 420;
    const auto within = BaselineComparison::of(baseline, recordOf("daily", near), {});
    EXPECT_EQ(within.beyond, 0) << within.text;
    EXPECT_NE(within.text.find("story 3.4: day 30.00 to day 30.40 (+0.40 days)\n"), std::string::npos)
        << within.text;
    EXPECT_NE(within.text.find("care points on day 3: 400 to 420 (+5.0 %)\n"), std::string::npos)
        << within.text;

    // The tolerances here are 1 day and a share of 0.1. Four moves go beyond them: story 1.2 is
    // gone, story 2.1 is new, story 3.4 is 3 days later and the points rise by 50 %. The last
    // story day and character 3's day shift by the same 3 days but add nothing to the count.
    ProfilePacing far = pacing(33, 4, 0.1);
    far.storyDays.erase("1.2");
    far.storyDays["2.1"] = 9;
    far.pointsByDay.back() = 600;
    const auto beyond = BaselineComparison::of(baseline, recordOf("daily", far), {1, 0.1});
    EXPECT_EQ(beyond.beyond, 4) << beyond.text;
    EXPECT_NE(beyond.text.find("story 1.2: no longer watched (was day 3.00)  beyond the tolerance"),
              std::string::npos)
        << beyond.text;
    EXPECT_NE(beyond.text.find("story 2.1: newly watched, day 9.00  beyond"), std::string::npos)
        << beyond.text;
    EXPECT_NE(beyond.text.find("4 beyond the tolerances of the baseline"), std::string::npos) << beyond.text;
}

}  // namespace
