#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Pacing.h"
#include "SimProfile.h"

// Plays each profile for the run's days and writes what the run shows into the output folder:
// PROFILE.csv for each, and "pacing.json" for them all. With more than one job the profiles play
// at once, each in a process of its own, since the game is one per process.
class SimBatch {
public:
    struct Options {
        std::vector<SimProfile> profiles;
        int days = 30;
        unsigned seed = 1;
        double start = 0;  // the local midnight of the first day
        std::string contentDir;
        std::string outDir;
        int jobs = 1;
    };

    // The record of every profile, their summaries printed in order; nothing, with `error` saying
    // why, when a profile could not be played.
    static std::optional<PacingRecord> run(const Options& options, std::ostream& summaries,
                                           std::string& error);
    static std::string pacingFile(const std::string& outDir);
};
