/*
 * Adds the stored offset to the device time at each call: device time 1000 with offset -30 reads
 * 970. The first setter call registers the reset to 0.
 */
#include "Utils/TimeUtil.h"

#include <engine/Clock.h>
#include <engine/ProcessState.h>

namespace BKUtils {

int TimeUtil::_diffTimeFromServer = 0;

long TimeUtil::getNow() {
    return static_cast<long>(engine::deviceTime()) + _diffTimeFromServer;
}

void TimeUtil::setDiffTimeFromServer(int seconds) {
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::ProcessState::onReset([] {
            _diffTimeFromServer = 0;
            resetRegistered = false;
        });
    }
    _diffTimeFromServer = seconds;
}

}  // namespace BKUtils
