#pragma once

#include <ctime>

namespace BKUtils {

// Arithmetic on the device's local calendar. Fields are turned back into a time with the
// daylight-saving flag left to the C library, so that day boundaries stay right on the days the
// offset changes.
class LocalTime {
public:
    static std::tm brokenDown(long time);
    static long toTime(std::tm fields);
    // 00:00:00 of the local day after the one `time` lies in.
    static long nextMidnight(long time);
};

}  // namespace BKUtils
