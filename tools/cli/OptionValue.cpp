/*
 * Turns option text into whole numbers and points in time, giving nothing unless the whole text
 * fits. A time is tried as epoch seconds first, then as a date with an optional clock time; what
 * text is left after that must be a zone or empty, and decides between UTC arithmetic and local
 * time.
 */
#include "OptionValue.h"

#include <charconv>
#include <ctime>

std::optional<long long> OptionValue::wholeNumber(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 with the end not
    // reached; a number too large for long long sets ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

namespace {

// "Z", "+09:00", "-0530", or nothing; the offset east of UTC in seconds.
std::optional<long> zoneOffset(const std::string& zone) {
    if (zone == "Z")
        return 0;
    if (zone.size() != 6 && zone.size() != 5)
        return std::nullopt;
    if (zone[0] != '+' && zone[0] != '-')
        return std::nullopt;
    // Both forms come down to four digits: "+09:00" gives "0900" and "-0530" gives "0530".
    const std::string digits = zone.size() == 6 ? zone.substr(1, 2) + zone.substr(4, 2) : zone.substr(1);
    if (zone.size() == 6 && zone[3] != ':')
        return std::nullopt;
    const auto hhmm = OptionValue::wholeNumber(digits);
    if (!hhmm || digits.size() != 4 || *hhmm / 100 > 23 || *hhmm % 100 > 59)
        return std::nullopt;
    // "-0530" is 530: 5 * 3600 + 30 * 60 = 19800, negated below.
    const long seconds = static_cast<long>(*hhmm / 100 * 3600 + *hhmm % 100 * 60);
    return zone[0] == '-' ? -seconds : seconds;
}

// strptime takes any day up to 31 in any month, and mktime would carry "02-30" into March.
bool isCalendarDay(const std::tm& fields) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = fields.tm_year + 1900;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = kDays[fields.tm_mon] + (fields.tm_mon == 1 && leap ? 1 : 0);
    // strptime also accepts a leap second, which is refused here.
    return fields.tm_mday <= days && fields.tm_sec <= 59;
}

}  // namespace

std::optional<double> OptionValue::time(const std::string& text) {
    // Digits alone are seconds, so "20270101" is not read as a date.
    if (const auto epoch = wholeNumber(text); epoch && *epoch >= 0)
        return static_cast<double>(*epoch);
    std::tm fields{};
    const char* rest = strptime(text.c_str(), "%Y-%m-%d", &fields);
    if (!rest)
        return std::nullopt;
    if (*rest == 'T') {
        const char* afterMinutes = strptime(rest + 1, "%H:%M", &fields);
        if (!afterMinutes)
            return std::nullopt;
        // Seconds may be left out: after "T09:30" the rest is already the zone.
        rest = *afterMinutes == ':' ? strptime(afterMinutes, ":%S", &fields) : afterMinutes;
        if (!rest)
            return std::nullopt;
    }
    if (!isCalendarDay(fields))
        return std::nullopt;
    const std::string zone = rest;
    if (zone.empty()) {
        // A negative value has mktime work out whether daylight saving applies on that date.
        fields.tm_isdst = -1;
        const std::time_t local = std::mktime(&fields);
        return local == -1 ? std::nullopt : std::optional<double>(static_cast<double>(local));
    }
    const auto offset = zoneOffset(zone);
    if (!offset)
        return std::nullopt;
    // The fields are read as if UTC, then shifted: 09:30 at +09:00 less 32400 seconds is 00:30
    // UTC.
    return static_cast<double>(timegm(&fields) - *offset);
}
