/*
 * Checks the limited chances for talks, videos and the daily share bonus. Each is kept as a used
 * count or flag together with a recovery stamp, and the getters settle it against the clock when
 * asked. Talks come back one interval at a time, while videos and the share bonus return together
 * at local midnight. Tests place stamps relative to now(), move time with setClock() and compare
 * both the answer and the player record.
 */
#include "GameStateFixture.h"
#include "Utils/LocalTime.h"

namespace {

class ChancesTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        initGame();
    }
    // recoverIn is counted from the current clock in seconds; zero or a negative value means that
    // the recovery is already complete.
    void setTalk(int talkCount, long recoverIn) {
        changePlayer([&](PlayerEntity& p) {
            p.talkCount = talkCount;
            p.talkRecoverAt = now() + recoverIn;
        });
    }
};

// talk_max 3, talk_interval 600.
struct TalkCase {
    const char* name;
    int talkCount;
    long recoverIn;
    // What the getter returns, and the used count it leaves in the record. The second can exceed
    // the maximum of 3 while the first stops at 0.
    int remaining, countAfter;
};

class TalkRecountTest : public ChancesTest, public ::testing::WithParamInterface<TalkCase> {};

// The used count is worked out from the time left, not from the count stored before. With time
// left it is the whole intervals plus one: 900 s give 900 / 600 + 1 = 2 used and 1 remaining, and
// 1800 s give 4 used and 0 remaining. A stored 3 with one second left becomes 1.
TEST_P(TalkRecountTest, TheUsedCountFollowsTheRecoveryClock) {
    const TalkCase& c = GetParam();
    setTalk(c.talkCount, c.recoverIn);
    EXPECT_EQ(game().getTalkRemainCount(), c.remaining);
    EXPECT_EQ(game().getPlayerInfo().talkCount, c.countAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, TalkRecountTest,
    ::testing::Values(TalkCase{"FifteenMinutesLeft", 0, 900, 1, 2},
                      TalkCase{"JustUnderOneInterval", 0, 599, 2, 1}, TalkCase{"OneSecondLeft", 3, 1, 2, 1},
                      TalkCase{"AllInUse", 0, 1200, 0, 3}, TalkCase{"MoreThanAllLeft", 0, 1800, 0, 4},
                      TalkCase{"RecoveredNow", 2, 0, 3, 0}, TalkCase{"RecoveredLongAgo", 2, -100, 3, 0},
                      TalkCase{"NothingUsed", 0, -100, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChancesTest, ATalkWithNoneLeftStillPushesTheRecoveryAndIsWrittenAtOnce) {
    // The stamp moves one interval on, from 1800 to 2400 s, although the used count stays at its
    // maximum of 3.
    setTalk(3, 1800);
    game().decreaseTalkCount();
    EXPECT_EQ(game().getPlayerInfo().talkCount, 3);
    EXPECT_EQ(game().getTalkRecoverDate(), now() + 2400);
    EXPECT_EQ(storedPlayer().talkCount, 3);
    EXPECT_EQ(storedPlayer().talkRecoverAt, now() + 2400);
    EXPECT_EQ(game().getTalkCountRecoverTimeLeft(now()), 2400);

    // A stamp long past is not extended from where it stands, which would give a time 4400 s ago;
    // the interval starts from now.
    setTalk(0, -5000);
    game().decreaseTalkCount();
    EXPECT_EQ(game().getTalkRecoverDate(), now() + 600);
    // Exactly 600 s left would count as two in use, just as 1200 s count as three. One second
    // later 599 s are left and only one is in use.
    setClock(now() + 1);
    EXPECT_EQ(game().getTalkRemainCount(), 2);

    game().resetTalkCount();
    EXPECT_EQ(game().getTalkRemainCount(), 3);
    EXPECT_EQ(game().getTalkCountRecoverTimeLeft(now()), 0);
}

// A device clock that ran ahead and was set right: the stamps it left count down from the bounds
// (talk: one interval past all three chances in use; video and share: the coming midnight).
TEST_F(ChancesTest, StampsLeftFarAheadByTheClockCountDownFromTheirBounds) {
    const long midnight = localTime(2027, 1, 2, 0, 0, 0);
    changePlayer([&](PlayerEntity& p) {
        p.talkCount = 3;
        p.talkRecoverAt = now() + 86400;
        p.tvCount = 5;
        p.tvRecoverAt = now() + 90 * 86400;
        p.isDailyShared = false;
        p.dailyShareRecoverAt = now() + 90 * 86400;
    });
    // The bound is three intervals for the chances in use plus one more: 3 * 600 + 600 = 2400 s,
    // in place of the 86400 s that were set.
    EXPECT_EQ(game().getTalkCountRecoverTimeLeft(now()), 2400);
    EXPECT_EQ(game().getTalkRemainCount(), 0);
    EXPECT_EQ(game().getTvCountRecoverTimeLeft(now()), midnight - now());
    EXPECT_EQ(game().getTvRemainCount(), 0);
    EXPECT_FALSE(game().getDailyShareFlg());
    // The save has to carry the bounded stamps, or the next launch would load the distant ones
    // again.
    game().updatePlayerInfo();
    EXPECT_EQ(storedPlayer().talkRecoverAt, now() + 2400);
    EXPECT_EQ(storedPlayer().tvRecoverAt, midnight);
    EXPECT_EQ(storedPlayer().dailyShareRecoverAt, midnight);

    // now() follows setClock(), so the starting time is kept for the later steps.
    const long start = now();
    // Leaves 1199 s, hence 1199 / 600 + 1 = 2 talks in use and one remaining. At 1200 s left all
    // three would still be in use.
    setClock(start + 1201);
    EXPECT_EQ(game().getTalkRemainCount(), 1);
    setClock(start + 2400);
    EXPECT_EQ(game().getTalkRemainCount(), 3);
    setClock(midnight);
    EXPECT_EQ(game().getTvRemainCount(), 5);
    EXPECT_TRUE(game().getDailyShareFlg());
}

TEST_F(ChancesTest, StampsThatPlaySetsStayAsTheyAre) {
    const long start = now();
    const long midnight = localTime(2027, 1, 2, 0, 0, 0);
    // 2400 s is exactly the bound for talks. A stamp on the bound must not be taken for one beyond
    // it.
    setTalk(3, 2400);
    game().decreaseTvCount();
    game().setDailyShareFlg(false);
    for (long t : {start, start + 1000, start + 2399}) {
        setClock(t);
        // The results are dropped on purpose: the calls are made for the recount they trigger,
        // which must not shift any stamp.
        game().getTalkRemainCount();
        game().getTvRemainCount();
        EXPECT_FALSE(game().getDailyShareFlg());
        EXPECT_EQ(game().getTalkRecoverDate(), start + 2400);
        EXPECT_EQ(game().getTvRecoverDate(), midnight);
        EXPECT_EQ(game().getPlayerInfo().dailyShareRecoverAt, midnight);
    }
}

TEST_F(ChancesTest, AZeroTalkIntervalKeepsTheUsedCount) {
    // The row has no talk_interval, so the recount has nothing to divide the time left by.
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableStage, {{{"stageId", "3"}, {"talk_max", "3"}}}));
    initGame();
    setTalk(2, 900);
    // The stored count decides here: 3 - 2 = 1, whatever the stamp says.
    EXPECT_EQ(game().getTalkRemainCount(), 1);
    EXPECT_EQ(game().getPlayerInfo().talkCount, 2);
}

TEST_F(ChancesTest, VideoChancesResetAtTheComingMidnight) {
    // The clock starts at 09:00 in Tokyo.
    const long midnight = localTime(2027, 1, 2, 0, 0, 0);
    EXPECT_EQ(game().getTvRemainCount(), 5);
    game().decreaseTvCount();
    EXPECT_EQ(game().getTvRecoverDate(), midnight);
    EXPECT_EQ(game().getTvCountRecoverTimeLeft(now()), 15 * 3600);
    game().decreaseTvCount();
    EXPECT_EQ(game().getTvRemainCount(), 3);

    setClock(midnight - 1);
    EXPECT_EQ(game().getTvRemainCount(), 3);
    // The stamp itself already counts as recovered, while one second earlier the used videos are
    // still missing.
    setClock(midnight);
    EXPECT_EQ(game().getTvRemainCount(), 5);
    EXPECT_EQ(game().getPlayerInfo().tvCount, 0);
    // The reset clears the count but leaves the passed stamp in place; only the next use sets a
    // new one.
    EXPECT_EQ(game().getTvRecoverDate(), midnight);

    // Seven uses of five chances: the used count stops at 5, so the remaining count cannot fall
    // below 0.
    for (int i = 0; i < 7; ++i)
        game().decreaseTvCount();
    EXPECT_EQ(game().getTvRemainCount(), 0);
    EXPECT_EQ(game().getPlayerInfo().tvCount, 5);
    // The total is raised by this call alone. The nine uses above have not touched it.
    game().incrementTVTotalCount();
    EXPECT_EQ(game().getPlayerInfo().tvTotalCount, 1);
}

TEST_F(ChancesTest, TheDailyShareBonusReturnsAtMidnight) {
    setClock(localTime(2027, 1, 1, 23, 0, 0));
    EXPECT_TRUE(game().getDailyShareFlg());
    game().setDailyShareFlg(false);
    EXPECT_FALSE(game().getDailyShareFlg());
    setClock(localTime(2027, 1, 1, 23, 59, 59));
    EXPECT_FALSE(game().getDailyShareFlg());
    setClock(localTime(2027, 1, 2, 0, 0, 0));
    EXPECT_TRUE(game().getDailyShareFlg());
}

// On the days the offset changes, the boundary lies in the other offset than the starting time.
struct MidnightCase {
    const char* name;
    // Both are absolute UTC seconds, so the expected value does not depend on the zone conversion
    // under test.
    long fromUtc, midnightUtc;
};

class DaylightSavingTest : public ChancesTest, public ::testing::WithParamInterface<MidnightCase> {
protected:
    void SetUp() override {
        ChancesTest::SetUp();
        // Must follow the base SetUp(), which selects Tokyo and would otherwise override Berlin.
        useTimeZone("Europe/Berlin");
    }
    void TearDown() override {
        useTimeZone("Asia/Tokyo");
        ChancesTest::TearDown();
    }
};

// From 01:00 an ordinary day has 23 hours to go. The autumn day lasts 25 hours and leaves 24, the
// spring day lasts 23 and leaves 22. A fixed day of 86400 s counted from the last midnight would
// miss both by an hour.
TEST_P(DaylightSavingTest, MidnightIsTheLocalMidnight) {
    const MidnightCase& c = GetParam();
    EXPECT_EQ(BKUtils::LocalTime::nextMidnight(c.fromUtc), c.midnightUtc);
    setClock(c.fromUtc);
    game().decreaseTvCount();
    EXPECT_EQ(game().getTvRecoverDate(), c.midnightUtc);
    game().setDailyShareFlg(false);
    EXPECT_EQ(game().getPlayerInfo().dailyShareRecoverAt, c.midnightUtc);
}

// 2027-10-31 01:00 CEST -> 2027-11-01 00:00 CET; 2027-03-28 01:00 CET -> 2027-03-29 00:00 CEST.
INSTANTIATE_TEST_SUITE_P(Berlin, DaylightSavingTest,
                         ::testing::Values(MidnightCase{"Autumn", 1824937200, 1824937200 + 24 * 3600},
                                           MidnightCase{"Spring", 1806192000, 1806192000 + 22 * 3600},
                                           MidnightCase{"PlainDay", 1806447600, 1806447600 + 23 * 3600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
