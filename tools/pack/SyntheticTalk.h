#pragma once

#include "MasterPackage.h"

// Replaces the rows of a talk package with generated ones of realistic size, for benchmarks:
// talks of ten lines each, every line on the ".1" chain of its talk's route.
class SyntheticTalk {
public:
    static constexpr int kLinesPerTalk = 10;

    // Keeps the package's columns; false when it lacks the "talk" or "talk_detail" table.
    static bool fill(MasterPackage& talkPackage, int lines);
};
