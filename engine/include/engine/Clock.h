#pragma once

#include <ctime>

namespace engine {

// The one clock behind both the frame clock and the device's wall time.
// Real: wall time is the system clock. Virtual: wall time starts at a chosen moment and moves
// only when the director advances it, so simulations and tests are repeatable.
class Clock {
public:
    static Clock& getInstance();

    void useRealTime();
    void useVirtualTime(double startEpochSeconds);
    bool isVirtual() const { return _virtual; }

    double wallTime() const;  // seconds since the epoch, fractional
    void advanceVirtual(double seconds);

private:
    bool _virtual = false;
    double _virtualNow = 0;
};

// time() as the game sees it: whole seconds of the engine clock.
std::time_t deviceTime();

}  // namespace engine
