#pragma once

#include <optional>
#include <string>

// The values the programs' options take, read strictly: the whole text or nothing.
class OptionValue {
public:
    // Decimal digits, a minus sign before them for a negative number.
    static std::optional<long long> wholeNumber(const std::string& text);
    // ISO 8601 ("2027-01-01", "2027-01-01T09:30:00+09:00"; no zone is local time) or epoch
    // seconds; seconds since the epoch.
    static std::optional<double> time(const std::string& text);
};
