/*
 * Checks that option text becomes a time in epoch seconds or a whole number, and that malformed
 * text gives no value.
 */
#include <gtest/gtest.h>

#include <utility>

#include "OptionValue.h"

namespace {

TEST(OptionValueTest, TimesInIsoFormOrEpochSeconds) {
    // The offset is taken off the written time: 09:00 at +09:00 is 00:00 UTC, and 19:30 at -04:30
    // is 24:00, the next day's midnight.
    const std::pair<const char*, double> good[] = {
        {"1798761600", 1798761600},
        {"2027-01-01T00:00:00Z", 1798761600},
        {"2027-01-01T00:00Z", 1798761600},
        {"2027-01-01T09:00:00+09:00", 1798761600},
        {"2026-12-31T19:30:00-0430", 1798761600},
    };
    for (const auto& [text, epoch] : good)
        EXPECT_EQ(OptionValue::time(text), epoch) << text;
    // No zone is given, so the number depends on the machine and only its presence is checked.
    EXPECT_TRUE(OptionValue::time("2027-01-01"));  // local midnight
    EXPECT_TRUE(OptionValue::time("2027-01-01T08:15:00"));
    EXPECT_EQ(OptionValue::time("2028-02-29T00:00:00Z"), 1835395200);
    // A year divisible by 100 is a leap year only if 400 divides it: 2000 is, 2100 below is not.
    EXPECT_EQ(OptionValue::time("2000-02-29T00:00:00Z"), 951782400);
    for (const char* bad : {"", "-5", "2027-13-01", "2027-01-01T25:00Z", "2027-01-01 00:00",
                            "2027-01-01T00:00:00+9", "2027-01-01T00:00:00Zulu", "2027-02-30", "2027-02-29",
                            "2100-02-29T00:00Z", "2027-04-31T00:00Z", "2027-01-32", "2027-01-01T00:00:60Z"})
        EXPECT_FALSE(OptionValue::time(bad)) << bad;
}

TEST(OptionValueTest, WholeNumbersAreTheWholeText) {
    EXPECT_EQ(OptionValue::wholeNumber("42"), 42);
    EXPECT_EQ(OptionValue::wholeNumber("-3"), -3);
    for (const char* bad : {"", "4x", " 4", "+4", "1.5", "99999999999999999999"})
        EXPECT_FALSE(OptionValue::wholeNumber(bad)) << bad;
}

}  // namespace
