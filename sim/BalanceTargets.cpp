/*
 * Turns a targets file into ranges and bounds by profile, and measures a pacing record against
 * them. Parsing stops at the first fault and returns nothing, so a partly read set of targets
 * never gets out. The check makes one result for each stated target and puts its distance on a
 * common scale, where 1 is the edge of what is allowed. The table, the score and the overall
 * verdict are then worked out from those results alone.
 */
#include "BalanceTargets.h"

#include <engine/Json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SimProfile.h"
#include "TextFile.h"

namespace {

std::string format(const char* pattern, double value) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The low end must lie strictly below the high end, because rangeResult divides by half the width:
// [25, 35] passes, [30, 30] does not.
std::optional<BalanceTargets::Range> rangeOf(const picojson::value& value) {
    if (!value.is<picojson::array>())
        return std::nullopt;
    const picojson::array& pair = value.get<picojson::array>();
    if (pair.size() != 2 || !pair[0].is<double>() || !pair[1].is<double>())
        return std::nullopt;
    const BalanceTargets::Range range{pair[0].get<double>(), pair[1].get<double>()};
    if (!(range.low >= 0 && range.low < range.high))
        return std::nullopt;
    return range;
}

// Zero is refused because boundResult divides by the bound.
std::optional<double> boundOf(const picojson::value& value) {
    if (!value.is<double>() || !(value.get<double>() > 0))
        return std::nullopt;
    return value.get<double>();
}

// Returns an empty string on success. A complaint begins with the key, and fromJson puts the
// profile's name and a dot before it, as in "daily.wastedShare: ...". On failure the profile may
// be half filled, and the caller then drops the whole set.
std::string readProfile(const picojson::object& fields, BalanceTargets::Profile& profile) {
    for (const auto& [key, value] : fields) {
        if (key == "lastStoryDay") {
            // The assignment stores the parsed range and tests it in one step; an empty optional
            // is the failure.
            if (!(profile.lastStoryDay = rangeOf(value)))
                return key + ": takes a range of days, as [25, 35]";
        } else if (key == "longestGapDays") {
            if (!(profile.longestGapDays = boundOf(value)))
                return key + ": takes a number of days above 0";
        } else if (key == "wastedShare") {
            // The share is read only after the first test has shown that it is there.
            if (!(profile.wastedShare = boundOf(value)) || *profile.wastedShare > 1)
                return key + ": takes a share above 0 and at most 1, as 0.3";
        } else if (key == "charaLastStoryDay") {
            if (!value.is<picojson::object>())
                return key + ": takes ranges of days by character, as {\"2\": [4, 9]}";
            for (const auto& [chara, days] : value.get<picojson::object>()) {
                const auto range = rangeOf(days);
                // Digits only, and at most six of them, so that std::stoi below can neither throw
                // nor overflow. A minus sign is refused as well.
                if (chara.empty() || chara.size() > 6 ||
                    chara.find_first_not_of("0123456789") != std::string::npos || !range)
                    return key + "." + chara +
                           ": takes a character's id and a range of days, as {\"2\": [4, 9]}";
                profile.charaLastStoryDay[std::stoi(chara)] = *range;
            }
        } else {
            return key +
                   ": no such target (the targets: lastStoryDay, charaLastStoryDay, longestGapDays, "
                   "wastedShare)";
        }
    }
    return "";
}

// Distance is counted in half widths from the middle. For [25, 35] the middle is 30 and the half
// width 5: day 33 gives 0.6, day 35 gives 1 and day 40 gives 2. A story not reached in 90 days
// gives (90 - 30) / 5 + 1 = 13. If the run is shorter than the range, the range's high end takes
// the place of the run's end, so an unreached story never scores below 2.
BalanceTargets::Result rangeResult(const std::string& profile, const std::string& target,
                                   const BalanceTargets::Range& range, std::optional<double> day, int days) {
    BalanceTargets::Result result{profile,
                                  target,
                                  format("day %g", range.low) + format(" to %g", range.high),
                                  day ? format("day %.2f", *day) : "not reached",
                                  false,
                                  0};
    const double middle = (range.low + range.high) / 2;
    const double half = (range.high - range.low) / 2;
    // A story not reached by the run's end is at least as far as the end, and a little farther.
    result.distance =
        day ? std::abs(*day - middle) / half : (std::max<double>(days, range.high) - middle) / half + 1;
    // Both ends of the range count as held.
    result.held = day && *day >= range.low && *day <= range.high;
    return result;
}

// The distance is the plain ratio, so a gap of 4 days against a bound of 5 gives 0.8. A value
// equal to the bound is held, at distance 1.
BalanceTargets::Result boundResult(const std::string& profile, const std::string& target,
                                   const std::string& wanted, const std::string& measured, double value,
                                   double bound) {
    return {profile, target, wanted, measured, value <= bound, value / bound};
}

}  // namespace

std::optional<BalanceTargets> BalanceTargets::fromJson(const std::string& text, std::string& error) {
    picojson::value root;
    if (const std::string why = engine::parseJson(root, text); !why.empty()) {
        error = "not JSON: " + why;
        return std::nullopt;
    }
    if (!root.is<picojson::object>()) {
        error =
            "takes an object with the profiles' targets, as {\"profiles\": {\"daily\": {\"lastStoryDay\": "
            "[25, 35]}}}";
        return std::nullopt;
    }
    BalanceTargets targets;
    for (const auto& [key, value] : root.get<picojson::object>()) {
        if (key == "days") {
            // JSON numbers arrive as doubles, so a fraction is refused here and the cast below
            // loses nothing.
            if (!value.is<double>() || value.get<double>() < 1 || value.get<double>() > 365 ||
                std::floor(value.get<double>()) != value.get<double>()) {
                error = "days: takes a whole number from 1 to 365";
                return std::nullopt;
            }
            targets.days = static_cast<int>(value.get<double>());
        } else if (key == "seed") {
            // The upper limit is the largest 32-bit unsigned value, which keeps the cast below in
            // range.
            if (!value.is<double>() || value.get<double>() < 0 || value.get<double>() > 4294967295.0 ||
                std::floor(value.get<double>()) != value.get<double>()) {
                error = "seed: takes a whole number from 0";
                return std::nullopt;
            }
            targets.seed = static_cast<unsigned>(value.get<double>());
        } else if (key == "profiles" && value.is<picojson::object>()) {
            for (const auto& [name, fields] : value.get<picojson::object>()) {
                if (!SimProfile::named(name)) {
                    error = name + ": no such profile (the profiles: casual, daily, devoted)";
                    return std::nullopt;
                }
                if (!fields.is<picojson::object>()) {
                    error = name + ": takes an object of targets, as {\"lastStoryDay\": [25, 35]}";
                    return std::nullopt;
                }
                // Indexing creates the profile's entry even if its object is empty, so such a
                // profile counts as stated in the test after the loop, though it brings no target.
                if (const std::string why =
                        readProfile(fields.get<picojson::object>(), targets.profiles[name]);
                    !why.empty()) {
                    error = name + "." + why;
                    return std::nullopt;
                }
            }
        } else {
            // A "profiles" member that is not an object also ends up here, which is why the
            // message names the type.
            error = key + ": not a member of a targets file (its members: days, seed, profiles, an object)";
            return std::nullopt;
        }
    }
    if (targets.profiles.empty()) {
        error = "states no profile's targets";
        return std::nullopt;
    }
    return targets;
}

std::optional<BalanceTargets> BalanceTargets::read(const std::string& path, std::string& error) {
    return TextFile::parsed(path, error, &BalanceTargets::fromJson);
}

// Results come in the order of the profiles' names, and within a profile in the fixed order of the
// blocks below. The length of the run is taken from the targets, not from the record.
std::vector<BalanceTargets::Result> BalanceTargets::check(const PacingRecord& record) const {
    std::vector<Result> results;
    for (const auto& [name, wanted] : profiles) {
        const auto found = record.profiles.find(name);
        // An empty pacing stands in for a profile the record lacks, so the same code makes its
        // rows and none of its targets drops out of the table or the score.
        const ProfilePacing none;
        const bool played = found != record.profiles.end();
        const ProfilePacing& pacing = played ? found->second : none;
        if (wanted.lastStoryDay)
            results.push_back(
                rangeResult(name, "last story", *wanted.lastStoryDay, pacing.lastStoryDay, days));
        for (const auto& [chara, range] : wanted.charaLastStoryDay) {
            const auto day = pacing.charaLastStoryDays.find(chara);
            results.push_back(rangeResult(
                name, "last story of " + std::to_string(chara), range,
                day == pacing.charaLastStoryDays.end() ? std::nullopt : std::optional(day->second), days));
        }
        if (wanted.longestGapDays) {
            // An unplayed profile is measured as one gap as long as the run: 90 days against a
            // bound of 5 gives a distance of 18. The waste below is likewise taken as the whole
            // share, 1.
            results.push_back(boundResult(name, "longest gap",
                                          format("at most %g days", *wanted.longestGapDays),
                                          format("%.2f days", pacing.longestGapDays),
                                          played ? pacing.longestGapDays : days, *wanted.longestGapDays));
        }
        if (wanted.wastedShare) {
            results.push_back(boundResult(name, "wasted at the cap",
                                          format("at most %g %%", *wanted.wastedShare * 100),
                                          format("%.1f %%", pacing.wastedShare * 100),
                                          played ? pacing.wastedShare : 1, *wanted.wastedShare));
        }
        if (!played) {
            for (Result& result : results) {
                if (result.profile == name) {
                    result.measured = "not played";
                    result.held = false;
                }
            }
        }
    }
    return results;
}

// Each column is as wide as its longest cell, the header included, plus two blanks. Widths are
// counted in bytes.
std::string BalanceTargets::table(const std::vector<Result>& results) {
    const std::vector<std::string> header = {"profile", "target", "wanted", "measured", ""};
    std::vector<std::vector<std::string>> rows = {header};
    for (const Result& result : results)
        rows.push_back(
            {result.profile, result.target, result.wanted, result.measured, result.held ? "held" : "missed"});
    std::vector<size_t> widths(header.size(), 0);
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += row[i] + std::string(i + 1 < row.size() ? widths[i] - row[i].size() + 2 : 0, ' ');
        // The last header cell is empty, so the header line would otherwise end in blanks.
        out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return out;
}

double BalanceTargets::score(const std::vector<Result>& results) {
    double missed = 0;
    double near = 0;
    for (const Result& result : results) {
        missed += std::max(0.0, result.distance - 1);
        near += std::min(1.0, result.distance);
    }
    // The floor of 1 avoids dividing by zero; an empty list scores 0.
    return missed + near / (100.0 * std::max<size_t>(1, results.size()));
}

bool BalanceTargets::allHeld(const std::vector<Result>& results) {
    return std::all_of(results.begin(), results.end(), [](const Result& result) { return result.held; });
}
