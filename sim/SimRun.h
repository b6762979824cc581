#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One row of a run's record: the game as it stood at the end of a visit or at a local midnight.
struct SimSample {
    double time = 0;             // seconds since the epoch, on the game's clock
    double day = 0;              // days since the run's first midnight
    std::string kind;            // "start", "visit" or "midnight"
    std::int64_t points = 0;     // care points earned in the whole game
    std::int64_t carePoint = 0;  // with the current character
    int chara = 0;
    int part = 0;
    int stage = 0;
    int stories = 0;  // stories watched
    int chances = 0;  // talk chances left
    int items = 0;    // items lying in the room
    int fevers = 0;   // fevers started so far
};

// What one profile's run did, for the record, the chart and the summary.
struct SimRun {
    std::string profile;
    int days = 0;
    std::vector<SimSample> samples;
    std::map<std::pair<int, int>, double> partDays;  // (character, story part) to the day it was watched
    double lastCharaDay = -1;                        // the day the last character was reached
    double clearedDay = -1;                          // the day the last character's gauge was full
    int lastChara = 0;
    long chancesWasted = 0;         // talk chances that would have refilled while all of them were there
    double playingSeconds = 0;      // with the game on screen
    double playingCapSeconds = 0;   // of those, with every talk chance there, so a refill is lost
    std::map<int, int> lastPartOf;  // each character's last story part
    int storiesBefore = 0;          // watched before the run, in the first run
    int videos = 0;                 // rewarded videos watched to their reward
    int quizzes = 0;
    int quizzesRight = 0;
    int shares = 0;
    int visits = 0;
    int storyTaps = 0;
    int errorsLogged = 0;
};
