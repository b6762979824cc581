/*
 * Player profiles come as a built-in set, and a JSON file can override single fields of them. The
 * tests first establish that the built-in ones pass their own check, then lay files over them and
 * compare the fields left alone with the built-in values. A faulty file yields no profiles at all,
 * just a message naming the profile and field.
 */
#include <gtest/gtest.h>

#include "SimProfile.h"

namespace {

TEST(SimProfile, BuiltInProfilesHoldTogether) {
    const auto profiles = SimProfile::builtIn();
    ASSERT_EQ(profiles.size(), 3u);
    // An empty text from check() means that no fault was found.
    for (const SimProfile& profile : profiles)
        EXPECT_EQ(profile.check(), "") << profile.name;
    EXPECT_EQ(SimProfile::named("devoted")->visitHours.size(), 6u);
    EXPECT_FALSE(SimProfile::named("weekly"));
}

TEST(SimProfile, AFileSetsTheFieldsItNamesAndKeepsTheRest) {
    std::string error;
    const auto profiles = SimProfile::withFile(
        R"({"daily": {"visitHours": [9, 21], "minutesPerVisit": 20, "quizRightShare": 1, "sharesPerDay": 2}})",
        error);
    ASSERT_TRUE(profiles) << error;
    // The file names daily alone, yet the full list comes back in its built-in order, with daily
    // second and devoted third.
    const SimProfile& daily = (*profiles)[1];
    EXPECT_EQ(daily.name, "daily");
    EXPECT_EQ(daily.visitHours, (std::vector<double>{9, 21}));
    EXPECT_EQ(daily.minutesPerVisit, 20);
    EXPECT_EQ(daily.quizRightShare, 1);
    EXPECT_EQ(daily.sharesPerDay, 2);
    // Fields the file leaves out, and profiles it does not name, must keep their built-in values.
    EXPECT_EQ(daily.tapsPerMinute, SimProfile::named("daily")->tapsPerMinute);
    EXPECT_EQ((*profiles)[2].minutesPerVisit, SimProfile::named("devoted")->minutesPerVisit);
}

TEST(SimProfile, ABadFileSaysWhatIsWrong) {
    // Hours must strictly ascend, so 12 after 12 is refused like 8 after 20. Visits may not
    // overlap either: hours 8 and 8.25 are 15 minutes apart, too close for 30 minutes a visit. The
    // day wraps round in the last case, where a visit of 20 minutes from hour 23.9 ends about 14
    // minutes past midnight, inside the one at hour 0.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not JSON"},
        {"[1]", "takes an object of profiles"},
        {R"({"weekly": {}})", "weekly: no such profile"},
        {R"({"daily": 3})", "daily: takes an object of fields"},
        {R"({"daily": {"speed": 1}})", "daily.speed: no such field"},
        {R"({"daily": {"quizRightShare": 1.5}})",
         "daily.quizRightShare: takes a number from 0 to 1, not 1.5"},
        {R"({"daily": {"chancesPerVisit": 2.5}})",
         "daily.chancesPerVisit: takes a whole number from 0 to 20"},
        {R"({"daily": {"tapsPerMinute": "often"}})", "daily.tapsPerMinute: takes a number"},
        {R"({"daily": {"visitHours": "noon"}})", "daily.visitHours: takes a list of hours"},
        {R"({"daily": {"visitHours": []}})", "daily.visitHours: takes 1 to 24 hours"},
        {R"({"daily": {"visitHours": [8, 24]}})", "an hour of the day is at least 0 and below 24, not 24"},
        {R"({"daily": {"visitHours": [20, 8]}})",
         "daily.visitHours: the hours must ascend, and 8 follows 20"},
        {R"({"daily": {"visitHours": [8, 12, 12]}})", "the hours must ascend, and 12 follows 12"},
        {R"({"casual": {"visitHours": [8, 8.25], "minutesPerVisit": 30}})",
         "casual.visitHours: the visits at hours 8 and 8.25 overlap with 30 minutes a visit"},
        {R"({"casual": {"visitHours": [0, 23.9], "minutesPerVisit": 20}})", "overlap"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(SimProfile::withFile(text, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
    }
}

}  // namespace
