/*
 * Checks the conditions that decide whether an entry is open: date and time windows, weekdays,
 * installed apps, the app version and care totals. Most tests call one condition directly; the
 * window cases and the last test also go through isUnlocked, where each condition has to hold. The
 * game is started in SetUp, and "0" in a text field means no restriction, which lets a test leave
 * a single condition to decide.
 */
#include "GameStateFixture.h"

namespace {

class UnlockConditionsTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        initGame();
    }
};

struct WindowCase {
    const char* name;
    const char *startDate, *startTime, *endDate, *endTime;
    int year, month, day, hour, minute, second;
    bool open;
};

class TimeWindowTest : public UnlockConditionsTest, public ::testing::WithParamInterface<WindowCase> {};

// The window is asked on its own first, then through isUnlocked with the other text conditions
// lifted, so both answers have to agree.
TEST_P(TimeWindowTest, OpensAndClosesOnTheSecond) {
    const WindowCase& c = GetParam();
    CommonUnlockEntity entry;
    entry.unlock_SDate = c.startDate;
    entry.unlock_STime = c.startTime;
    entry.unlock_EDate = c.endDate;
    entry.unlock_ETime = c.endTime;
    entry.unlock_DOW = "0";
    const long at = localTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(game().isInLimitedPeriod(at, entry, false), c.open);
    entry.unlock_appId = "0";
    entry.android_ver = "0";
    EXPECT_EQ(game().isUnlocked(at, entry, false), c.open);
}

// A window includes its start and excludes its end: 10:00 to 18:00 is open at 17:59:59 and closed
// at 18:00:00. An end date without a time ends at 23:59:59, so 23:59:58 is its last open second.
// Start and end times are laid on the same day, so 22:00 to 02:00 does not span midnight: 23:00 is
// past the end and 01:00 is before the start.
INSTANTIATE_TEST_SUITE_P(
    Windows, TimeWindowTest,
    ::testing::Values(
        WindowCase{"AlwaysOpen", "0", "0", "0", "0", 2027, 6, 1, 3, 0, 0, true},
        WindowCase{"BeforeStartDate", "2016/01/01", "0", "0", "0", 2015, 12, 31, 23, 59, 59, false},
        WindowCase{"OnStartDate", "2016/01/01", "0", "0", "0", 2016, 1, 1, 0, 0, 0, true},
        WindowCase{"BeforeDailyStart", "0", "10:00", "0", "18:00", 2027, 6, 1, 9, 59, 59, false},
        WindowCase{"DailyStart", "0", "10:00", "0", "18:00", 2027, 6, 1, 10, 0, 0, true},
        WindowCase{"LastSecondOfDay", "0", "10:00", "0", "18:00", 2027, 6, 1, 17, 59, 59, true},
        WindowCase{"DailyEnd", "0", "10:00", "0", "18:00", 2027, 6, 1, 18, 0, 0, false},
        WindowCase{"AcrossMidnightLate", "0", "22:00", "0", "02:00", 2027, 6, 1, 23, 0, 0, false},
        WindowCase{"AcrossMidnightEarly", "0", "22:00", "0", "02:00", 2027, 6, 1, 1, 0, 0, false},
        WindowCase{"EveryYearBefore", "*/12/24", "0", "0", "0", 2027, 12, 23, 23, 59, 59, false},
        WindowCase{"EveryYearOn", "*/12/24", "0", "0", "0", 2027, 12, 24, 0, 0, 0, true},
        WindowCase{"EveryYearNextYear", "*/12/24", "0", "0", "0", 2028, 12, 24, 10, 0, 0, true},
        WindowCase{"EndDateLastOpen", "0", "0", "2016/03/31", "0", 2016, 3, 31, 23, 59, 58, true},
        WindowCase{"EndDateClosed", "0", "0", "2016/03/31", "0", 2016, 3, 31, 23, 59, 59, false},
        WindowCase{"ShortDateFromMonth", "2027/06", "0", "0", "0", 2027, 6, 1, 0, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnlockConditionsTest, WeekdayLists) {
    // 1 January 2027 is a Friday; from noon, whole days can be added without coming near a date
    // change.
    const long friday = localTime(2027, 1, 1, 12, 0, 0);
    const long saturday = friday + 86400, sunday = friday + 2 * 86400;
    struct Case {
        const char* dow;
        long at;
        bool open;
    };
    // A list without a readable day name, such as "Sat,Sun", is closed, while an empty text or "0"
    // sets no restriction.
    for (const Case& c :
         {Case{"土,日", saturday, true}, Case{"土,日", sunday, true}, Case{"土,日", friday, false},
          Case{"金", friday, true}, Case{"Sat,Sun", saturday, false}, Case{"", friday, true},
          Case{"0", friday, true}}) {
        EXPECT_EQ(game().isUnlockDOW(c.at, c.dow), c.open) << c.dow << " at " << c.at;
    }
}

TEST_F(UnlockConditionsTest, InstalledAppsFromTheApplicationList) {
    ASSERT_TRUE(MasterTables::fill(
        sqliteDAO::kTableApplication,
        {{{"id", "3"}, {"pacage", "com.example.three"}}, {{"id", "7"}, {"pacage", "com.example.seven"}}}));
    EXPECT_TRUE(game().isUnlockAppId(""));
    EXPECT_TRUE(game().isUnlockAppId("0"));
    // One installed app of the list is enough, so "3,7" opens as soon as 7 is there. Id 9 has no
    // row in the table and stays closed.
    EXPECT_FALSE(game().isUnlockAppId("3,7"));
    EXPECT_FALSE(game().isUnlockAppId("9"));
    scripted.state.installedPackages.insert("com.example.seven");
    EXPECT_TRUE(game().isUnlockAppId("3,7"));
    EXPECT_FALSE(game().isUnlockAppId("3"));
    // The host is asked for the package name found under the id, not for the id itself.
    EXPECT_EQ(scripted.argsOf("isInstalledApp").back(), host::HostArgs{std::string("com.example.three")});
}

TEST_F(UnlockConditionsTest, MinimumAppVersionAgainstOneDotTwoDotZero) {
    for (const char* met : {"", "0", "0.9.0", "1.2.0", "1.1.9", "1"})
        EXPECT_TRUE(game().isUnlockTargetAppVer(met)) << met;
    // Components are compared as numbers: 1.10.0 is above 1.2.0 because 10 exceeds 2, though as
    // text it would sort lower.
    for (const char* unmet : {"1.10.0", "1.2.1", "2", "1.3"})
        EXPECT_FALSE(game().isUnlockTargetAppVer(unmet)) << unmet;
}

TEST_F(UnlockConditionsTest, TheSwitchSkipsOnlyTheCarePointThreshold) {
    changePlayer([](PlayerEntity& p) {
        p.totalCarePoint = 50;
        p.totalCareCount = 10;
    });
    CommonUnlockEntity entry;
    entry.unlock_STime = entry.unlock_ETime = entry.unlock_SDate = entry.unlock_EDate = "0";
    entry.unlock_DOW = entry.unlock_appId = entry.android_ver = "0";
    entry.unlock_totalCarePoint = 100;
    entry.unlock_totalCareCount = 5;
    // 50 care points miss the required 100, so only the switch in the last argument opens the
    // entry. A care count of 10 against 11 still closes it with the switch on.
    EXPECT_FALSE(game().isUnlocked(now(), entry, false));
    EXPECT_TRUE(game().isUnlocked(now(), entry, true));
    entry.unlock_totalCareCount = 11;
    EXPECT_FALSE(game().isUnlocked(now(), entry, true));
    entry.unlock_totalCareCount = 10;
    // 9.0.0 is above the app's 1.2.0, and the switch does not lift the version condition either.
    entry.android_ver = "9.0.0";
    EXPECT_FALSE(game().isUnlocked(now(), entry, true));
}

}  // namespace
