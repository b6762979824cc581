#pragma once

#include <optional>
#include <random>
#include <string>

#include "FrameLoop.h"
#include "SimProfile.h"
#include "SimRun.h"

class AppDelegate;
class MainScene;
class PopupChanceBase;
class SparvoChanceScene;
class StoryScene;
namespace host {
class DesktopHost;
}

// Plays the game itself, in this process on the virtual clock, as a profile's player would for a
// number of days: a player past the first run opens the game at the profile's hours, taps items,
// takes quiz talks, watches videos, shares, and plays through every story the gauge opens; between
// visits the game is in the background while the clock jumps.
class Simulation {
public:
    // `start`: the local midnight the run begins at, seconds since the epoch; `contentDir`: the
    // master data played, a folder holding "master/" (empty: the installed sample game).
    Simulation(SimProfile profile, int days, unsigned seed, double start, std::string contentDir = "");

    // Nothing, with `error` saying why, when the game cannot be set up.
    std::optional<SimRun> run(std::string& error);

private:
    void playDays();
    void visit(double end);
    void roomStep(MainScene& room);
    void playStory(StoryScene& story);
    void playQuiz(SparvoChanceScene& quiz);
    // Takes the offer's challenge or closes it; true when the challenge was taken.
    bool answerOffer(PopupChanceBase* popup, bool take);
    // One chance spent; true once the quiz scene runs.
    bool enterQuiz();
    bool takeQuiz(MainScene& room);
    void watchBirdVideo(MainScene& room);
    void share(MainScene& room);
    // Runs frames until `condition` holds or `seconds` of game time have passed.
    template <class Condition>
    bool runUntil(Condition condition, double seconds);
    void advance(double seconds);
    // In the background from now until then, and back.
    void away(double until);
    // The clock jumps, with a record row at each midnight on the way.
    void awayUntil(double until);
    void sample(const char* kind);
    void noteProgress();
    bool chance(double share);
    double now() const;
    double dayOf(double time) const;

    SimProfile profile;
    AppDelegate* app = nullptr;
    host::DesktopHost* host = nullptr;
    int days;
    double start;
    std::string contentDir;
    std::mt19937 random;
    SimRun result;
    FrameLoop loop{true};
    int chancesThisVisit = 0;
    bool videoDecidedThisVisit = false;
    int sharesToday = 0;
    int shareDay = -1;
    double nextTapAt = 0;
    int fevers = 0;
    bool inFever = false;
    double capSeconds = 0;
};
