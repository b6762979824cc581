#include "Pacing.h"

#include <engine/Json.h>

#include <algorithm>
#include <cmath>

#include "TextFile.h"

namespace {

std::string storyKey(int chara, int part) {
    return std::to_string(chara) + "." + std::to_string(part);
}

// Days to a hundredth of a minute: enough to see a move, short enough to read in a diff.
double rounded(double value) {
    return std::round(value * 1e5) / 1e5;
}

picojson::value number(double value) {
    return picojson::value(rounded(value));
}

picojson::value profileJson(const ProfilePacing& pacing) {
    picojson::object stories;
    for (const auto& [key, day] : pacing.storyDays)
        stories[key] = number(day);
    picojson::object charaLast;
    for (const auto& [chara, day] : pacing.charaLastStoryDays)
        charaLast[std::to_string(chara)] = number(day);
    picojson::array points;
    for (const long long value : pacing.pointsByDay)
        points.emplace_back(static_cast<double>(value));
    picojson::object out;
    out["storyDays"] = picojson::value(stories);
    out["charaLastStoryDays"] = picojson::value(charaLast);
    out["lastStoryDay"] = pacing.lastStoryDay ? number(*pacing.lastStoryDay) : picojson::value();
    out["longestGapDays"] = number(pacing.longestGapDays);
    out["wastedShare"] = number(pacing.wastedShare);
    out["storiesBefore"] = picojson::value(static_cast<double>(pacing.storiesBefore));
    out["pointsByDay"] = picojson::value(points);
    return picojson::value(out);
}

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
    for (const auto& [chara, part] : run.lastPartOf) {
        if (const auto found = run.partDays.find({chara, part}); found != run.partDays.end())
            pacing.charaLastStoryDays[chara] = found->second;
    }
    if (const auto found = pacing.charaLastStoryDays.find(run.lastChara);
        found != pacing.charaLastStoryDays.end())
        pacing.lastStoryDay = found->second;
    // Until the last story; a season not played to its end waits from its last story to the run's end.
    std::sort(days.begin(), days.end());
    if (!pacing.lastStoryDay)
        days.push_back(run.days);
    double previous = 0;
    for (const double day : days) {
        pacing.longestGapDays = std::max(pacing.longestGapDays, day - previous);
        previous = day;
    }
    pacing.wastedShare = run.playingSeconds > 0 ? run.playingCapSeconds / run.playingSeconds : 0;
    pacing.storiesBefore = run.storiesBefore;
    for (const SimSample& sample : run.samples) {
        if (sample.kind == "midnight")
            pacing.pointsByDay.push_back(sample.points);
    }
    return pacing;
}

std::string PacingRecord::toJson() const {
    picojson::object profileObjects;
    for (const auto& [name, pacing] : profiles)
        profileObjects[name] = profileJson(pacing);
    picojson::object out;
    out["days"] = picojson::value(static_cast<double>(days));
    out["seed"] = picojson::value(static_cast<double>(seed));
    out["profiles"] = picojson::value(profileObjects);
    return picojson::value(out).serialize(true);
}

std::optional<PacingRecord> PacingRecord::fromJson(const std::string& text, std::string& error) {
    picojson::value root;
    if (const std::string why = engine::parseJson(root, text); !why.empty()) {
        error = "not JSON: " + why;
        return std::nullopt;
    }
    const picojson::value* days =
        root.is<picojson::object>() ? &member(root.get<picojson::object>(), "days") : nullptr;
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
    const auto text = TextFile::read(path);
    if (!text) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    auto record = fromJson(*text, error);
    if (!record)
        error = path + ": " + error;
    return record;
}
