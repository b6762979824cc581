/*
 * Compares two pacing records profile by profile and builds the report as it goes, counting each
 * move that passes its tolerance. The measured record leads the walk, and a profile the baseline
 * lacks gets a line but is not counted. Stories are compared by key, points by a single day near
 * the end of both runs, and the closing line follows from the count.
 */
#include "BaselineComparison.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Below a quarter of a minute a story has not moved: the record keeps days to five places.
constexpr double kStill = 0.0002;

// Patterns may use fewer than three values, since snprintf ignores surplus arguments. Each
// conversion must be one for a double, which is why callers cast a day number first.
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

}  // namespace

BaselineComparison BaselineComparison::of(const PacingRecord& baseline, const PacingRecord& measured,
                                          Tolerances tolerances) {
    BaselineComparison comparison;
    std::string& out = comparison.text;
    // Ends a report line and counts it in the same step, so it must be called exactly once for
    // each move.
    const auto mark = [&comparison](bool beyond) {
        comparison.beyond += beyond ? 1 : 0;
        return beyond ? "  beyond the tolerance\n" : "\n";
    };
    for (const auto& [name, now] : measured.profiles) {
        const auto found = baseline.profiles.find(name);
        if (found == baseline.profiles.end()) {
            out += name + ": not in the baseline\n";
            continue;
        }
        const ProfilePacing& before = found->second;
        // Remembers where this profile's lines start. Its heading is inserted there at the end,
        // when it is known whether anything moved.
        const size_t linesBefore = out.size();
        // The union of both sides, so that stories which appeared and stories which vanished are
        // both met, each once and in key order.
        std::set<std::string> stories;
        for (const auto& [key, day] : before.storyDays)
            stories.insert(key);
        for (const auto& [key, day] : now.storyDays)
            stories.insert(key);
        for (const std::string& key : stories) {
            const auto was = before.storyDays.find(key);
            const auto is = now.storyDays.find(key);
            if (was == before.storyDays.end()) {
                out += "  story " + key + format(": newly watched, day %.2f", is->second) + mark(true);
            } else if (is == now.storyDays.end()) {
                out +=
                    "  story " + key + format(": no longer watched (was day %.2f)", was->second) + mark(true);
            } else if (const double moved = is->second - was->second; std::abs(moved) > kStill) {
                // With a tolerance of 1 day, a move from day 10 to day 10.5 is shown and passes,
                // while one to day 11.5 counts.
                out += "  story " + key +
                       format(": day %.2f to day %.2f (%+.2f days)", was->second, is->second, moved) +
                       mark(std::abs(moved) > tolerances.storyDays);
            }
        }
        // The last day both runs have: with 90 and 60 days it is day 60, kept at index 59. It is 0
        // if either side has no days, and the points are then left out.
        const size_t day = std::min(before.pointsByDay.size(), now.pointsByDay.size());
        if (day > 0) {
            const double was = static_cast<double>(before.pointsByDay[day - 1]);
            const double is = static_cast<double>(now.pointsByDay[day - 1]);
            if (was != is) {
                // A rise from zero has no ratio, so it is taken as 100 %.
                const double share = was > 0 ? (is - was) / was : 1;
                out += format("  care points on day %.0f: %.0f to %.0f", static_cast<double>(day), was, is) +
                       format(" (%+.1f %%)", share * 100) + mark(std::abs(share) > tolerances.pointsShare);
            }
        }
        out.insert(linesBefore, name + (out.size() == linesBefore ? ": as the baseline\n" : ": moved\n"));
    }
    out += comparison.beyond == 0
               ? "within the tolerances of the baseline\n"
               : std::to_string(comparison.beyond) + " beyond the tolerances of the baseline\n";
    return comparison;
}
