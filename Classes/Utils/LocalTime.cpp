#include "Utils/LocalTime.h"

namespace BKUtils {

std::tm LocalTime::brokenDown(long time) {
    const std::time_t seconds = time;
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}

long LocalTime::toTime(std::tm fields) {
    // The flag of the starting time would be wrong for a result on the other side of a change.
    fields.tm_isdst = -1;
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
