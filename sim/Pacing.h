#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SimRun.h"

// The pacing one profile met: when each story was watched and how the points grew, the measures
// the balance targets hold the season to, and what a baseline keeps of a run.
struct ProfilePacing {
    std::map<std::string, double> storyDays;   // "CHARA.PART" to the day it was watched
    std::map<int, double> charaLastStoryDays;  // each character whose last story was watched
    std::optional<double> lastStoryDay;        // the season's last story
    double longestGapDays = 0;                 // without a new story, from the start to the last one
    double wastedShare = 0;                    // of the talk refills due while playing, lost at the cap
    int storiesBefore = 0;
    std::vector<long long> pointsByDay;  // care points of the whole game at each midnight

    static ProfilePacing of(const SimRun& run);
};

// Every profile's pacing in one run, and the run's days and seed: what a run writes as
// "pacing.json" and the committed baseline holds.
struct PacingRecord {
    int days = 0;
    unsigned seed = 0;
    std::map<std::string, ProfilePacing> profiles;

    std::string toJson() const;
    // Nothing, with `error` saying why, when the text is not a pacing record.
    static std::optional<PacingRecord> fromJson(const std::string& text, std::string& error);
    static std::optional<PacingRecord> read(const std::string& path, std::string& error);
};
