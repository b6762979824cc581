/*
 * Turns condition texts into calendar fields, weekday numbers, version components and flags. The
 * functions share no state. Lists are cut with StringUtil::split and numbers are read with atoi,
 * so a part that is not numeric counts as 0 and is not reported.
 */
#include "Utils/MasterUtil.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <array>
#include <cstdlib>
#include <utility>

#include "Utils/StringUtil.h"

namespace BKUtils {
namespace {

// Sets field from part i unless that part is missing or "*".
void assignPart(const std::vector<std::string>& parts, size_t i, int& field, int offset) {
    if (i < parts.size() && parts[i] != "*")
        field = std::atoi(parts[i].c_str()) - offset;
}

}  // namespace

void MasterUtil::parseTime(std::tm& t, const std::string& date, const std::string& time) {
    if (!date.empty() && date != "0") {
        const auto parts = StringUtil::split(date, "/");
        assignPart(parts, 0, t.tm_year, 1900);
        assignPart(parts, 1, t.tm_mon, 1);
        assignPart(parts, 2, t.tm_mday, 0);
    }
    if (time.empty() || time == "0")
        return;
    const auto parts = StringUtil::split(time, ":");
    assignPart(parts, 0, t.tm_hour, 0);
    assignPart(parts, 1, t.tm_min, 0);
    if (parts.size() > 2 && parts[2] != "*") {
        t.tm_sec = std::atoi(parts[2].c_str());
    } else {
        t.tm_sec = 0;
    }
}

std::vector<int> MasterUtil::parseDow(const std::string& dow) {
    static const std::array<std::pair<const char*, int>, 7> kNames = {{
        {"日", 0},
        {"月", 1},
        {"火", 2},
        {"水", 3},
        {"木", 4},
        {"金", 5},
        {"土", 6},
    }};
    std::vector<int> days;
    for (const auto& name : StringUtil::split(dow, ",")) {
        // Names have to match exactly, so a piece with a space around it is dropped. Order and
        // repeats are kept: "月,月" gives 1, 1.
        for (const auto& [known, number] : kNames) {
            if (name == known)
                days.push_back(number);
        }
    }
    return days;
}

void MasterUtil::parseVer(const std::string& version, int* major, int* minor, int* patch) {
    int* components[] = {major, minor, patch};
    std::string rest = version;
    // With "2.5" the first pass stores 2, the second stores 5 and returns for lack of a dot, so
    // patch keeps its old value. A null pointer still uses up its component, and an empty text
    // writes 0 to major.
    for (int* component : components) {
        const size_t dot = rest.find('.');
        if (component)
            *component = std::atoi(rest.substr(0, dot).c_str());
        if (dot == std::string::npos)
            return;
        rest = rest.substr(dot + 1);
    }
}

bool MasterUtil::parceOnOffFlag(const std::string& value) {
    // "on", "1" and "-1" are true; "off", "0" and an empty text are false.
    return boost::algorithm::to_upper_copy(value) == "ON" || std::atoi(value.c_str()) != 0;
}

bool MasterUtil::isSpecialType(const std::string& value, const std::string& mark) {
    return value.find(mark) != std::string::npos;
}

}  // namespace BKUtils
