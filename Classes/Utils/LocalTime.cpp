#include "Utils/LocalTime.h"

#include <cstdlib>

namespace BKUtils {
namespace {

// With TZ unset the C library looks at the zone file for a change at every mktime, a file look-up
// per call. TZ naming the system's zone file (what an unset TZ means) has it read once, and again
// whenever TZ is set to another zone.
void readZoneOnce() {
    static bool read = false;
    if (read)
        return;
    read = true;
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
}

}  // namespace

std::tm LocalTime::brokenDown(long time) {
    const std::time_t seconds = time;
    std::tm fields{};
    readZoneOnce();
    localtime_r(&seconds, &fields);
    return fields;
}

long LocalTime::toTime(std::tm fields) {
    // The flag of the starting time would be wrong for a result on the other side of a change.
    fields.tm_isdst = -1;
    readZoneOnce();
    return static_cast<long>(std::mktime(&fields));
}

long LocalTime::nextMidnight(long time) {
    std::tm fields = brokenDown(time);
    fields.tm_mday += 1;
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    return toTime(fields);
}

}  // namespace BKUtils
