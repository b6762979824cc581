#pragma once

#include <engine/Clock.h>

#include <cstdlib>
#include <ctime>

// The process's time zone, which the game's local dates follow.
inline void useTimeZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

// Seconds since the epoch of a local date and time.
inline long localTime(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return static_cast<long>(std::mktime(&fields));
}

// The engine's virtual clock set to a time in seconds since the epoch.
inline void setClock(long time) {
    engine::Clock::getInstance().useVirtualTime(static_cast<double>(time));
}
