/*
 * Boils a simulated run down to pacing measures and carries them to JSON text and back. A run's
 * story days and samples become one profile's pacing, and a record groups such pacings by profile
 * name for writing. Reading checks the shape of the document first, then of each profile, and
 * gives up on the whole record at the first one that does not fit. The writer and the reader share
 * their member names, so a change to one needs the same change in the other.
 */
#include "Pacing.h"

#include <engine/Json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "TextFile.h"

namespace {

// Character 3, part 2 gives "3.2". The map sorts these keys as text, so "10.1" comes before "2.1".
std::string storyKey(int chara, int part) {
    return std::to_string(chara) + "." + std::to_string(part);
}

// Days to five places, a hundredth of a minute: enough to see a move, short enough to read in a diff.
std::string number(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.5f", value);
    std::string out = text;
    // The five decimals guarantee a point, so only zeros after it can go: 12.50000 becomes "12.5",
    // while 100.00000 becomes "100." and, with the point dropped next, "100".
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.')
        out.pop_back();
    // A tiny negative such as -0.000001 rounds to "-0.00000" and is trimmed to "-0", which is
    // written as plain zero.
    return out == "-0" ? "0" : out;
}

std::string quoted(const std::string& text) {
    return picojson::value(text).serialize();
}

// A profile's pacing laid out for a reviewer: the measures first, a story a line.
std::string profileJson(const ProfilePacing& pacing, const std::string& indent) {
    // The first line carries no indent because the caller has already written the profile's name
    // before it; the indent applies to the lines that follow.
    std::string out = "{\n";
    out += indent + "  \"lastStoryDay\": " + (pacing.lastStoryDay ? number(*pacing.lastStoryDay) : "null") +
           ",\n";
    out += indent + "  \"longestGapDays\": " + number(pacing.longestGapDays) + ",\n";
    out += indent + "  \"wastedShare\": " + number(pacing.wastedShare) + ",\n";
    out += indent + "  \"storiesBefore\": " + std::to_string(pacing.storiesBefore) + ",\n";
    out += indent + "  \"charaLastStoryDays\": {";
    const char* separator = "";
    for (const auto& [chara, day] : pacing.charaLastStoryDays) {
        out += separator + quoted(std::to_string(chara)) + ": " + number(day);
        separator = ", ";
    }
    out += "},\n" + indent + "  \"storyDays\": {";
    separator = "\n";
    for (const auto& [key, day] : pacing.storyDays) {
        out += separator + indent + "    " + quoted(key) + ": " + number(day);
        separator = ",\n";
    }
    // With no stories the brace closes on the same line, giving {}; otherwise it gets a line of
    // its own.
    out += (pacing.storyDays.empty() ? "" : "\n" + indent + "  ") + "},\n";
    out += indent + "  \"pointsByDay\": [";
    separator = "";
    for (const long long points : pacing.pointsByDay) {
        out += separator + std::to_string(points);
        separator = ", ";
    }
    return out + "]\n" + indent + "}";
}

// A missing member reads as null, so callers can test its type without a separate lookup check.
// The null is static because the result is a reference that must outlive the call.
const picojson::value& member(const picojson::object& object, const char* name) {
    static const picojson::value none;
    const auto found = object.find(name);
    return found == object.end() ? none : found->second;
}

std::optional<ProfilePacing> profileOf(const picojson::value& value) {
    if (!value.is<picojson::object>())
        return std::nullopt;
    const picojson::object& object = value.get<picojson::object>();
    ProfilePacing pacing;
    const picojson::value& stories = member(object, "storyDays");
    const picojson::value& charaLast = member(object, "charaLastStoryDays");
    const picojson::value& points = member(object, "pointsByDay");
    const picojson::value& last = member(object, "lastStoryDay");
    // The types are checked before any value is taken out, since picojson's get may not be called
    // for a type the value does not hold. The last story's day may be null, and so may also be
    // absent, which means it was not watched.
    if (!stories.is<picojson::object>() || !charaLast.is<picojson::object>() ||
        !points.is<picojson::array>() || !member(object, "longestGapDays").is<double>() ||
        !member(object, "wastedShare").is<double>() || !member(object, "storiesBefore").is<double>() ||
        !(last.is<double>() || last.is<picojson::null>()))
        return std::nullopt;
    for (const auto& [key, day] : stories.get<picojson::object>()) {
        if (!day.is<double>())
            return std::nullopt;
        pacing.storyDays[key] = day.get<double>();
    }
    for (const auto& [key, day] : charaLast.get<picojson::object>()) {
        // Takes digits alone, six at the most, so the conversion below can neither fail nor
        // overflow: "999999" passes, "-1" and "1000000" do not.
        if (!day.is<double>() || key.empty() || key.find_first_not_of("0123456789") != std::string::npos ||
            key.size() > 6)
            return std::nullopt;
        pacing.charaLastStoryDays[std::stoi(key)] = day.get<double>();
    }
    for (const picojson::value& day : points.get<picojson::array>()) {
        if (!day.is<double>())
            return std::nullopt;
        pacing.pointsByDay.push_back(static_cast<long long>(day.get<double>()));
    }
    if (last.is<double>())
        pacing.lastStoryDay = last.get<double>();
    pacing.longestGapDays = member(object, "longestGapDays").get<double>();
    pacing.wastedShare = member(object, "wastedShare").get<double>();
    pacing.storiesBefore = static_cast<int>(member(object, "storiesBefore").get<double>());
    return pacing;
}

}  // namespace

ProfilePacing ProfilePacing::of(const SimRun& run) {
    ProfilePacing pacing;
    std::vector<double> days;
    for (const auto& [key, day] : run.partDays) {
        pacing.storyDays[storyKey(key.first, key.second)] = day;
        days.push_back(day);
    }
    // Looks up the day of each character's last part; a character whose last part has no day is
    // left out instead of getting a zero.
    for (const auto& [chara, part] : run.lastPartOf) {
        if (const auto found = run.partDays.find({chara, part}); found != run.partDays.end())
            pacing.charaLastStoryDays[chara] = found->second;
    }
    // The season ends with the last story of one particular character, so its day is taken from
    // the map just filled and stays unset when that story was not watched.
    if (const auto found = pacing.charaLastStoryDays.find(run.lastChara);
        found != pacing.charaLastStoryDays.end())
        pacing.lastStoryDay = found->second;
    // Until the last story; a season not played to its end waits from its last story to the run's end.
    std::sort(days.begin(), days.end());
    // Goes in after the sort as the closing point of the final wait. Stories on days 1, 4 and 6 of
    // a 10-day run give gaps of 1, 3, 2 and 4, so the longest is 4; had the season's last story
    // been among them, it would be 3.
    if (!pacing.lastStoryDay)
        days.push_back(run.days);
    // Starting from zero counts the wait before the first story as a gap too.
    double previous = 0;
    for (const double day : days) {
        pacing.longestGapDays = std::max(pacing.longestGapDays, day - previous);
        previous = day;
    }
    // A run without any playing time has a share of 0, which avoids dividing by zero.
    pacing.wastedShare = run.playingSeconds > 0 ? run.playingCapSeconds / run.playingSeconds : 0;
    pacing.storiesBefore = run.storiesBefore;
    for (const SimSample& sample : run.samples) {
        if (sample.kind == "midnight")
            pacing.pointsByDay.push_back(sample.points);
    }
    return pacing;
}

std::string PacingRecord::toJson() const {
    std::string out = "{\n  \"days\": " + std::to_string(days) + ",\n  \"seed\": " + std::to_string(seed) +
                      ",\n  \"profiles\": {";
    const char* separator = "\n";
    for (const auto& [name, pacing] : profiles) {
        // The indent is made a std::string because two C strings cannot be joined with a plus.
        out += separator + std::string("    ") + quoted(name) + ": " + profileJson(pacing, "    ");
        separator = ",\n";
    }
    return out + "\n  }\n}\n";
}

std::optional<PacingRecord> PacingRecord::fromJson(const std::string& text, std::string& error) {
    picojson::value root;
    if (const std::string why = engine::parseJson(root, text); !why.empty()) {
        error = "not JSON: " + why;
        return std::nullopt;
    }
    const picojson::value* days =
        root.is<picojson::object>() ? &member(root.get<picojson::object>(), "days") : nullptr;
    // The null pointer for a root that is no object ends this test at once, so the object is not
    // asked for unless there is one.
    if (!days || !days->is<double>() || !member(root.get<picojson::object>(), "seed").is<double>() ||
        !member(root.get<picojson::object>(), "profiles").is<picojson::object>()) {
        error = "not a pacing record: takes days, seed and profiles";
        return std::nullopt;
    }
    const picojson::object& object = root.get<picojson::object>();
    PacingRecord record;
    record.days = static_cast<int>(days->get<double>());
    record.seed = static_cast<unsigned>(member(object, "seed").get<double>());
    for (const auto& [name, value] : member(object, "profiles").get<picojson::object>()) {
        auto pacing = profileOf(value);
        if (!pacing) {
            error = name + ": not a profile's pacing";
            return std::nullopt;
        }
        record.profiles[name] = std::move(*pacing);
    }
    return record;
}

std::optional<PacingRecord> PacingRecord::read(const std::string& path, std::string& error) {
    return TextFile::parsed(path, error, &PacingRecord::fromJson);
}
