/*
 * Serves the time in seconds since the epoch, read from the system clock or from a virtual value
 * that useVirtualTime sets and advanceVirtual moves.
 */
#include "engine/Clock.h"

#include <chrono>

namespace engine {

Clock& Clock::getInstance() {
    static Clock clock;
    return clock;
}

void Clock::useRealTime() {
    _virtual = false;
}

void Clock::useVirtualTime(double startEpochSeconds) {
    _virtual = true;
    _virtualNow = startEpochSeconds;
}

double Clock::wallTime() const {
    if (_virtual)
        return _virtualNow;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Clock::advanceVirtual(double seconds) {
    if (_virtual)
        _virtualNow += seconds;
}

std::time_t deviceTime() {
    // The cast drops the fraction, so 12.9 becomes 12.
    return static_cast<std::time_t>(Clock::getInstance().wallTime());
}

}  // namespace engine
