#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// How a simulated player plays: when the game is opened each day and for how long, and what is
// done while it is open.
struct SimProfile {
    std::string name;
    std::vector<double> visitHours;  // local hours of the day the game is opened, ascending
    double minutesPerVisit = 10;
    double tapsPerMinute = 10;  // taps on lying items, as long as one is free to tend
    int chancesPerVisit = 3;    // quiz talks taken per visit, while chances remain
    double quizRightShare = 0.7;
    double videoShare = 0.3;  // share of the video offers taken: the bird's refill, the speed-up
    int sharesPerDay = 0;     // shares of the room from its camera

    // "casual", "daily" and "devoted", in that order.
    static std::vector<SimProfile> builtIn();
    static std::optional<SimProfile> named(const std::string& name);
    // A profile file: a JSON object whose members are built-in profiles' names, each an object
    // setting any of their fields. Returns the profiles with the file's fields applied, or nothing
    // and `error` saying what is wrong.
    static std::optional<std::vector<SimProfile>> withFile(const std::string& text, std::string& error);
    // Empty when the fields go together, else why not.
    std::string check() const;
};
