#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace BKUtils {

// Parsers for the text formats of the master data's unlock conditions.
class MasterUtil {
public:
    // Overwrites fields of t from "year/month/day" and "hours:minutes[:seconds]". A part that is
    // "*" or missing keeps t's value; a time without seconds means second 0. "0" or empty skips.
    static void parseTime(std::tm& t, const std::string& date, const std::string& time);
    // Weekday names separated by "," to weekday numbers (0 = Sunday); unknown names are dropped.
    static std::vector<int> parseDow(const std::string& dow);
    // "major.minor.patch"; any pointer may be null; missing components are left untouched.
    static void parseVer(const std::string& version, int* major, int* minor, int* patch);
    static bool parceOnOffFlag(const std::string& value);
    static bool isSpecialType(const std::string& value, const std::string& mark);
};

}  // namespace BKUtils
