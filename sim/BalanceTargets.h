#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Pacing.h"

// The pacing a season is held to, per profile, as the designer states it in the targets file:
//   {"days": 90, "seed": 1, "profiles": {"daily": {"lastStoryDay": [25, 35], "longestGapDays": 5,
//    "wastedShare": 0.3, "charaLastStoryDay": {"2": [4, 9]}}}}
// Every target is optional; "days" and "seed" are the run that measures them.
class BalanceTargets {
public:
    struct Range {
        double low = 0;
        double high = 0;
    };
    struct Profile {
        std::optional<Range> lastStoryDay;       // the season's last story
        std::map<int, Range> charaLastStoryDay;  // a character's last story
        std::optional<double> longestGapDays;    // at most this long without a new story
        std::optional<double> wastedShare;       // at most this share of the refills lost while playing
    };
    // One target against what the run measured.
    struct Result {
        std::string profile;
        std::string target;
        std::string wanted;
        std::string measured;
        bool held = false;
        // How far from the target: up to 1 while held (0 the middle of a range), beyond when missed.
        double distance = 0;
    };

    int days = 90;
    unsigned seed = 1;
    std::map<std::string, Profile> profiles;

    // Nothing, with `error` saying what is wrong, when the text is not a targets file.
    static std::optional<BalanceTargets> fromJson(const std::string& text, std::string& error);
    static std::optional<BalanceTargets> read(const std::string& path, std::string& error);

    // A profile the record lacks misses every target of it.
    std::vector<Result> check(const PacingRecord& record) const;
    // The table the check prints: target, wanted, measured, held or missed.
    static std::string table(const std::vector<Result>& results);
    // Lower is nearer: misses count first, then how near the held targets sit to their middle.
    static double score(const std::vector<Result>& results);
    static bool allHeld(const std::vector<Result>& results);
};
