/*
 * Checks which talk route a percentage draw yields, by rarity, event ratio, unlock rule and server
 * time state. The first test compares frequencies over many random draws, the second fixes the
 * drawn number to pin the boundaries, and the third covers lists from which nothing can be drawn,
 * where the result is route "0". These pass talk entities built in memory straight to the drawing
 * function. The last two fill the talk table instead and draw through getRouteId(), which adds the
 * choice by character and stage. The serverTimeFailed flag is shared state in GameData, so
 * table-driven tests that vary it set it for each case.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Data/GameData.h"
#include "Data/TalkData.h"
#include "TalkFixture.h"
#include "Utils/RandomUtil.h"

namespace {

// Type "N" puts a talk among the ordinary ones, while "E" and "SE" both count as event talks.
// Rarity is a weight within its group, not a percentage.
TalkEntity talk(const std::string& routeId, float rarity, const std::string& type = "N") {
    TalkEntity entity;
    entity.routeId = routeId;
    entity.rarity = rarity;
    entity.type = type;
    return entity;
}

const TalkData::UnlockTest kAllUnlocked = [](const CommonUnlockEntity&) { return true; };

// Route id to the share of draws that yielded it.
std::map<std::string, double> drawMany(const std::vector<TalkEntity>& talks, float eventRatio, int draws,
                                       const TalkData::UnlockTest& isUnlocked = kAllUnlocked) {
    std::map<std::string, int> counts;
    for (int i = 0; i < draws; ++i)
        ++counts[TalkData::getInstance()->getRouteIdFromTalkEntityList(talks, isUnlocked, eventRatio)];
    std::map<std::string, double> shares;
    // A route that was never drawn gets no entry, so callers must check for it before reading its
    // share.
    for (const auto& [route, count] : counts)
        shares[route] = static_cast<double>(count) / draws;
    return shares;
}

class RouteDrawTest : public TalkFixture {};

// The draw is r in 0..100 walked down the talks' shares, so a talk with share s over a running
// total that starts at c takes the draws c < r <= c + s (the first talk also r = 0), out of 101.
TEST_F(RouteDrawTest, TalksAreDrawnInProportionToTheirShares) {
    struct Case {
        const char* name;
        std::vector<TalkEntity> talks;
        float eventRatio;
        bool serverTimeFailed;
        std::map<std::string, double> expected;  // every route drawn, with its share of the draws
    };
    // With ratio 30 the ordinary talk ends at 70 and takes r = 0 to 70, 71 values, leaving 30 for
    // the event talk. Rarities 1 and 3 split 100 into 25 and 75, giving 26 and 75 values. Rarities
    // 0.1 and 1.1 put the first edge at 8.33, so r = 0 to 8 makes 9 values and the other 92 go to
    // the second talk.
    const std::vector<Case> cases = {
        {"event talks take the ratio",
         {talk("1", 1), talk("2", 1, "E")},
         30,
         false,
         {{"1", 71 / 101.}, {"2", 30 / 101.}}},
        {"no event talk while the server time failed",
         {talk("1", 1), talk("2", 1, "E")},
         30,
         true,
         {{"1", 1}}},
        {"rarity within a group",
         {talk("1", 1), talk("2", 3)},
         0,
         false,
         {{"1", 26 / 101.}, {"2", 75 / 101.}}},
        {"only event talks at ratio 100",
         {talk("1", 1, "SE"), talk("2", 1, "E")},
         100,
         false,
         {{"1", 51 / 101.}, {"2", 50 / 101.}}},
        {"beyond the event ratio nothing",
         {talk("1", 2, "E")},
         50,
         false,
         {{"1", 51 / 101.}, {"0", 50 / 101.}}},
        {"a ratio above 100 counts as 100", {talk("1", 2, "E")}, 150, false, {{"1", 1}}},
        {"a talk of rarity 0 is never drawn, not even at r = 0",
         {talk("1", 0), talk("2", 1)},
         0,
         false,
         {{"2", 1}}},
        {"rounding of the shares never leaves the last draws empty",
         {talk("1", 0.1f), talk("2", 1.1f)},
         0,
         false,
         {{"1", 9 / 101.}, {"2", 92 / 101.}}},
    };
    // 20000 draws put one standard deviation of a share at most 0.0036; the tolerance of 0.03 is
    // over eight of them, so a correct draw fails this less often than once in 10^15 runs. The
    // r = 0 and r = 100 cases each occur in a run with a probability above 1 - 10^-80.
    constexpr int kDraws = 20000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, so that a failed server time does not carry over into the next one.
        GameData::getInstance()->serverTimeFailed = c.serverTimeFailed;
        const auto shares = drawMany(c.talks, c.eventRatio, kDraws);
        // One stray draw is enough to fail here. A single wrong value of r shifts a share by only
        // 1/101, about 0.0099, which the tolerance of 0.03 below would let through.
        for (const auto& [route, share] : shares)
            EXPECT_TRUE(c.expected.count(route)) << "drew " << route;
        for (const auto& [route, expected] : c.expected) {
            const double drawn = shares.count(route) ? shares.at(route) : 0;
            // A certain route must take all 20000 draws, and then the division gives exactly 1, so
            // no tolerance is needed.
            if (expected == 1)
                EXPECT_EQ(drawn, 1) << route;
            else
                EXPECT_NEAR(drawn, expected, 0.03) << route;
        }
    }
    // Comes from the case with ratio 150, which is drawn as 100 but still reported.
    EXPECT_TRUE(logged("event ratio 150 is not a percentage"));
}

// The ends of the draw and the edge between the groups, pinned.
TEST_F(RouteDrawTest, TheEndsOfTheDrawNeverReachATalkWithoutShare) {
    struct Case {
        const char* name;
        std::vector<TalkEntity> talks;
        float eventRatio;
        int r;
        const char* drawn;
    };
    // The edges follow from the shares. A lone event talk at ratio 50 owns r up to 50 whatever its
    // rarity, and r = 100 finds nothing. At ratio 30 the ordinary talk owns r up to 70, so 71 is
    // the first value for the event talk.
    const std::vector<Case> cases = {
        {"r = 0 passes over a first talk of rarity 0", {talk("1", 0), talk("2", 1)}, 0, 0, "2"},
        {"r = 0 passes over event talks at ratio 0", {talk("1", 1, "E"), talk("2", 1)}, 0, 0, "2"},
        {"r = 0 takes the first talk", {talk("1", 1), talk("2", 3)}, 0, 0, "1"},
        {"r = 100 takes the last talk", {talk("1", 1), talk("2", 3)}, 0, 100, "2"},
        {"r = 100 takes the last talk despite rounding", {talk("1", 0.1f), talk("2", 1.1f)}, 0, 100, "2"},
        {"r = 100 beyond the event talks' ratio", {talk("1", 2, "E")}, 50, 100, "0"},
        {"r = 50 is the event talks' last draw", {talk("1", 2, "E")}, 50, 50, "1"},
        {"r = 70 is the ordinary talks' last draw", {talk("1", 1), talk("2", 1, "E")}, 30, 70, "1"},
        {"r = 71 is the event talks' first draw", {talk("1", 1), talk("2", 1, "E")}, 30, 71, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the random number with the case's own r, copied into the lambda, so a single
        // draw settles each case.
        BKUtils::RandomUtil::setDrawPercentSource([r = c.r] { return r; });
        EXPECT_EQ(TalkData::getInstance()->getRouteIdFromTalkEntityList(c.talks, kAllUnlocked, c.eventRatio),
                  c.drawn);
    }
}

TEST_F(RouteDrawTest, NothingDrawableYieldsNoTalk) {
    // Unlocks talks that ask for at most 100 points, so the 500 set on the two entities below
    // keeps them out of the draw.
    const auto lockedAboveHundred = [](const CommonUnlockEntity& unlock) {
        return unlock.unlock_totalCarePoint <= 100;
    };
    TalkEntity locked = talk("1", 1);
    locked.unlock_totalCarePoint = 500;
    TalkEntity lockedEvent = talk("2", 1, "E");
    lockedEvent.unlock_totalCarePoint = 500;
    struct Case {
        const char* name;
        std::vector<TalkEntity> talks;
        float eventRatio;
        bool serverTimeFailed;
    };
    // Each list is empty or loses its talks for a different reason: the lock, the failed server
    // time, a rarity of zero or less, or an event ratio of 0 that leaves event talks no share.
    const std::vector<Case> cases = {
        {"empty list", {}, 50, false},
        {"every talk locked", {locked, lockedEvent}, 50, false},
        {"only event talks while the server time failed", {talk("1", 1, "E")}, 50, true},
        {"every rarity 0", {talk("1", 0), talk("2", 0, "E")}, 50, false},
        {"only event talks at ratio 0", {talk("1", 1, "E")}, 0, false},
        {"only a negative rarity", {talk("1", -1)}, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::getInstance()->serverTimeFailed = c.serverTimeFailed;
        // Comparing the whole map means that one draw of a real route among the 2000 would add a
        // key and fail the case.
        EXPECT_EQ(drawMany(c.talks, c.eventRatio, 2000, lockedAboveHundred),
                  (std::map<std::string, double>{{"0", 1}}));
    }
    // talk() sets no talkId, hence the 0 in the message.
    EXPECT_TRUE(logged("talk 0 has rarity -1; it is not drawn"));
}

TEST_F(RouteDrawTest, DrawsFromTheStageTalksOfThisAndEarlierCharacters) {
    // Drawing for character 2 on stage 3 may yield route 10, of an earlier character, and 20, its
    // own. Route 30 belongs to a later character and 40 to another stage, so both must stay out.
    fill("talk", {{{"talkId", "1"},
                   {"stageId", "3"},
                   {"charaId", "1"},
                   {"routeId", "10"},
                   {"rarity", "1"},
                   {"type", "N"}},
                  {{"talkId", "2"},
                   {"stageId", "3"},
                   {"charaId", "2"},
                   {"routeId", "20"},
                   {"rarity", "1"},
                   {"type", "N"}},
                  {{"talkId", "3"},
                   {"stageId", "3"},
                   {"charaId", "3"},
                   {"routeId", "30"},
                   {"rarity", "1"},
                   {"type", "N"}},
                  {{"talkId", "4"},
                   {"stageId", "4"},
                   {"charaId", "1"},
                   {"routeId", "40"},
                   {"rarity", "1"},
                   {"type", "N"}}});
    std::set<std::string> drawn;
    for (int i = 0; i < 500; ++i)
        drawn.insert(TalkData::getInstance()->getRouteId(2, 3, kAllUnlocked, 0));
    EXPECT_EQ(drawn, (std::set<std::string>{"10", "20"}));  // each misses 500 draws with p = 2^-500
}

}  // namespace

namespace {

// The draw the quiz scene makes: the game state's unlock rules at the current time.
TEST_F(RouteDrawTest, TheGameStatesUnlockRulesDecideWhatIsDrawn) {
    // The two rows differ only in ids and in the care points they ask for, so the unlock rule
    // alone can keep route 20 out.
    fill("talk", {{{"talkId", "1"},
                   {"stageId", "3"},
                   {"charaId", "1"},
                   {"routeId", "10"},
                   {"rarity", "1"},
                   {"type", "N"},
                   {"unlock_totalCarePoint", "0"}},
                  {{"talkId", "2"},
                   {"stageId", "3"},
                   {"charaId", "1"},
                   {"routeId", "20"},
                   {"rarity", "1"},
                   {"type", "N"},
                   {"unlock_totalCarePoint", "1000000"}}});
    // Without a rule or ratio argument the defaults apply. Were route 20 unlocked, its equal
    // rarity would give it about half of the draws, so 100 in a row without it would be all but
    // impossible.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(TalkData::getInstance()->getRouteId(1, 3), "10");
}

}  // namespace
