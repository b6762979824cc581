/*
 * Checks the parsers for texts from the master data: dates and times, weekday lists, version
 * numbers and flags. The time cases run from a table, each laid over the same base time, so a
 * field that keeps its base value shows that the text left it alone.
 */
#include <gtest/gtest.h>

#include "Utils/MasterUtil.h"

namespace {

using BKUtils::MasterUtil;

// This is 15 June 2026, 23:59:59: tm_year counts from 1900 and tm_mon from 0. The expected values
// of the cases use the same units, so "2016/01/02" gives 116, 0, 2.
std::tm base() {
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 5, t.tm_mday = 15, t.tm_hour = 23, t.tm_min = 59, t.tm_sec = 59;
    return t;
}

struct TimeCase {
    const char* name;
    const char* date;
    const char* time;
    int year, mon, mday, hour, min, sec;
};

class ParseTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ParseTimeTest, OverwritesOnlyTheGivenParts) {
    const TimeCase& c = GetParam();
    std::tm t = base();
    MasterUtil::parseTime(t, c.date, c.time);
    EXPECT_EQ(t.tm_year, c.year);
    EXPECT_EQ(t.tm_mon, c.mon);
    EXPECT_EQ(t.tm_mday, c.mday);
    EXPECT_EQ(t.tm_hour, c.hour);
    EXPECT_EQ(t.tm_min, c.min);
    EXPECT_EQ(t.tm_sec, c.sec);
}

// A missing minute keeps the base value, but a missing second becomes 0 once a time is given: "10"
// gives 10:59:00.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTimeTest,
    ::testing::Values(TimeCase{"Date", "2016/01/02", "0", 116, 0, 2, 23, 59,
                               59},  // a date keeps the test's time
                      TimeCase{"EveryYear", "*/12/24", "", 126, 11, 24, 23, 59, 59},
                      TimeCase{"NoSeconds", "0", "22:00", 126, 5, 15, 22, 0, 0},  // second 0
                      TimeCase{"EveryMinute", "0", "10:*:30", 126, 5, 15, 10, 59, 30},
                      TimeCase{"MissingParts", "2016/12", "10", 116, 11, 15, 10, 59, 0}),  // count as "*"
    [](const auto& info) { return std::string(info.param.name); });

TEST(MasterUtilTest, WeekdaysVersionsAndFlags) {
    // Days are numbered as in tm_wday, with Sunday as 0, and keep the order of the text.
    EXPECT_EQ(MasterUtil::parseDow("土,日"), (std::vector<int>{6, 0}));
    EXPECT_TRUE(MasterUtil::parseDow("Sat,x").empty());

    int major = -1, minor = -1, patch = -1;
    MasterUtil::parseVer("1.10.3", &major, &minor, &patch);
    EXPECT_EQ(std::tie(major, minor, patch), std::make_tuple(1, 10, 3));
    MasterUtil::parseVer("2", &major, nullptr, &patch);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(patch, 3);  // no further component: left as it was

    // A text led by a non-zero number is on as well, whatever follows the digits.
    for (const char* on : {"on", "ON", "1", "12abc"})
        EXPECT_TRUE(MasterUtil::parceOnOffFlag(on)) << on;
    for (const char* off : {"OFF", "", "0", "no"})
        EXPECT_FALSE(MasterUtil::parceOnOffFlag(off)) << off;
    EXPECT_TRUE(MasterUtil::isSpecialType("RE", "E"));
    EXPECT_FALSE(MasterUtil::isSpecialType("R", "E"));
}

}  // namespace
