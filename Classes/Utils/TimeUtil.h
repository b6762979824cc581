#pragma once

namespace BKUtils {

// The game's one clock: the device time corrected by the last server-time answer.
class TimeUtil {
public:
    // Whole seconds since the epoch; every "now" of the game.
    static long getNow();

    // Server time minus device time, in seconds; 0 until an answer arrives and in every new process.
    static int getDiffTimeFromServer() { return _diffTimeFromServer; }
    static void setDiffTimeFromServer(int seconds);

private:
    static int _diffTimeFromServer;
};

}  // namespace BKUtils
