#pragma once

#include <string>

#include "Pacing.h"

// What a content change moved against the committed baseline: each story's day, and the points at
// the end of the days both runs played. Moves within the tolerances are shown and pass; a story
// that moved farther, appeared or went missing, or points beyond their share, count against it.
class BaselineComparison {
public:
    struct Tolerances {
        double storyDays = 1;
        double pointsShare = 0.1;
    };

    std::string text;  // the report, one line a move
    int beyond = 0;    // moves beyond the tolerances

    static BaselineComparison of(const PacingRecord& baseline, const PacingRecord& measured,
                                 Tolerances tolerances);
};
