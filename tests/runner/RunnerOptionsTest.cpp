#include <gtest/gtest.h>

#include "RunnerOptions.h"

namespace {

std::optional<RunnerOptions> parse(const std::vector<std::string>& arguments, std::string& error) {
    return RunnerOptions::parse(arguments, error);
}

TEST(RunnerOptionsTest, NoOptionsRunTheDemoHeadlessOnTheVirtualClock) {
    std::string error;
    const auto options = parse({}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->virtualClock);
    EXPECT_TRUE(options->headless);
    EXPECT_FALSE(options->startTime);
    EXPECT_TRUE(options->scriptFile.empty());
    EXPECT_TRUE(options->serverUrl.empty());
    EXPECT_EQ(options->dataDir, RunnerOptions::defaultDataDir());
}

TEST(RunnerOptionsTest, TakesEveryOption) {
    std::string error;
    const auto options =
        parse({"--data", "d", "--settings", "s.json", "--server", "http://127.0.0.1:9000", "--content", "c",
               "--headless", "--clock", "virtual", "--start", "2027-01-01T09:00:00+09:00", "--script", "-",
               "--screenshots", "shots", "--log", "run.log"},
              error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->dataDir, "d");
    EXPECT_EQ(options->settingsFile, "s.json");
    EXPECT_EQ(options->serverUrl, "http://127.0.0.1:9000");
    EXPECT_EQ(options->contentDir, "c");
    EXPECT_EQ(options->startTime, 1798761600.0);
    EXPECT_EQ(options->scriptFile, "-");
    EXPECT_EQ(options->screenshotsDir, "shots");
    EXPECT_EQ(options->logFile, "run.log");
    EXPECT_FALSE(parse({"--clock", "real"}, error)->virtualClock);
    EXPECT_TRUE(parse({"--help"}, error)->helpRequested);
}

TEST(RunnerOptionsTest, RefusesBadOptionsSayingWhy) {
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--seconds", "5"}, "unknown option --seconds"},
        {{"--data"}, "--data needs a value"},
        {{"--data", ""}, "--data needs a value"},
        {{"--clock", "fast"}, "bad value for --clock: fast"},
        {{"--start", "tomorrow"}, "bad value for --start: tomorrow"},
        {{"--start", "1798761600", "--clock", "real"}, "cannot go with --clock real"},
        {{"--server", "127.0.0.1:9000"}, "--server takes an http:// or https:// URL"},
    };
    for (const auto& [arguments, message] : bad) {
        std::string error;
        EXPECT_FALSE(parse(arguments, error)) << arguments[0];
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(RunnerOptionsTest, StartTimesInIsoFormOrEpochSeconds) {
    const std::pair<const char*, double> good[] = {
        {"1798761600", 1798761600},
        {"2027-01-01T00:00:00Z", 1798761600},
        {"2027-01-01T00:00Z", 1798761600},
        {"2027-01-01T09:00:00+09:00", 1798761600},
        {"2026-12-31T19:30:00-0430", 1798761600},
    };
    for (const auto& [text, epoch] : good)
        EXPECT_EQ(RunnerOptions::parseTime(text), epoch) << text;
    EXPECT_TRUE(RunnerOptions::parseTime("2027-01-01"));  // local midnight
    EXPECT_TRUE(RunnerOptions::parseTime("2027-01-01T08:15:00"));
    for (const char* bad : {"", "-5", "2027-13-01", "2027-01-01T25:00Z", "2027-01-01 00:00",
                            "2027-01-01T00:00:00+9", "2027-01-01T00:00:00Zulu"})
        EXPECT_FALSE(RunnerOptions::parseTime(bad)) << bad;
}

}  // namespace
