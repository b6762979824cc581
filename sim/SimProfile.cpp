/*
 * Supplies the three ready-made players and lets a JSON text change their numbers. withFile starts
 * from a fresh set out of builtIn, looks up each name in the text and passes its fields to
 * applyFields, which tests them against the table in numberFields and then has check judge the
 * profile as a whole. Errors travel back as text, an empty string meaning success. The first one
 * ends the reading, so a caller gets either the full list of profiles or none.
 */
#include "SimProfile.h"

#include <engine/Json.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double kDayMinutes = 24 * 60;

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool isWhole(double value) {
    return std::floor(value) == value;
}

// One field of the file: its name, what it accepts, and where it goes.
struct Field {
    const char* name;
    double low;
    double high;
    bool whole;
    std::function<void(SimProfile&, double)> set;
};

// Built on the first call and kept, so the pointers applyFields takes into it stay valid. Both
// bounds are inclusive. A new numeric field needs just a row here: its check, its message and the
// list of known names follow from it.
const std::vector<Field>& numberFields() {
    static const std::vector<Field> fields = {
        {"minutesPerVisit", 0.5, 240, false, [](SimProfile& p, double v) { p.minutesPerVisit = v; }},
        {"tapsPerMinute", 0, 60, false, [](SimProfile& p, double v) { p.tapsPerMinute = v; }},
        {"chancesPerVisit", 0, 20, true,
         [](SimProfile& p, double v) { p.chancesPerVisit = static_cast<int>(v); }},
        {"quizRightShare", 0, 1, false, [](SimProfile& p, double v) { p.quizRightShare = v; }},
        {"videoShare", 0, 1, false, [](SimProfile& p, double v) { p.videoShare = v; }},
        {"sharesPerDay", 0, 5, true, [](SimProfile& p, double v) { p.sharesPerDay = static_cast<int>(v); }},
    };
    return fields;
}

std::string range(const Field& field) {
    char text[96];
    std::snprintf(text, sizeof text, "%s from %g to %g", field.whole ? "a whole number" : "a number",
                  field.low, field.high);
    return text;
}

std::string applyFields(SimProfile& profile, const picojson::object& fields) {
    for (const auto& [key, value] : fields) {
        const std::string where = profile.name + "." + key;
        if (key == "visitHours") {
            if (!value.is<picojson::array>())
                return where + ": takes a list of hours of the day, as [8, 12.5, 20]";
            // The file's hours replace the built-in ones rather than joining them. An empty list,
            // a wrong order or an hour out of range gets past this loop and is caught by check.
            profile.visitHours.clear();
            for (const picojson::value& hour : value.get<picojson::array>()) {
                if (!hour.is<double>())
                    return where + ": takes a list of hours of the day, as [8, 12.5, 20]";
                profile.visitHours.push_back(hour.get<double>());
            }
            continue;
        }
        const Field* field = nullptr;
        for (const Field& candidate : numberFields()) {
            if (key == candidate.name)
                field = &candidate;
        }
        if (!field) {
            std::string known = "visitHours";
            for (const Field& candidate : numberFields())
                known += std::string(", ") + candidate.name;
            return where + ": no such field (the fields: " + known + ")";
        }
        if (!value.is<double>())
            return where + ": takes " + range(*field);
        const double number = value.get<double>();
        // A chancesPerVisit of 2.5 for daily gives "daily.chancesPerVisit: takes a whole number
        // from 0 to 20, not 2.5"; the setter's cast would have cut it to 2.
        if (number < field->low || number > field->high || (field->whole && !isWhole(number)))
            return where + ": takes " + range(*field) + ", not " + value.serialize();
        field->set(profile, number);
    }
    // Hours and visit length limit each other, so they are judged once all fields are in. For
    // devoted, 200 minutes would clash with the built-in gaps of 150, yet fits when the file also
    // sets visitHours to [8, 20].
    return profile.check();
}

}  // namespace

// The values follow the member order of SimProfile, so a member added in the middle there shifts
// the ones after it.
std::vector<SimProfile> SimProfile::builtIn() {
    // A look at lunch and in the evening; a few visits a day; opened every couple of hours.
    return {
        {"casual", {12.5, 21}, 5, 6, 1, 0.5, 0, 0},
        {"daily", {8, 12.5, 19, 22.5}, 10, 10, 3, 0.7, 0.3, 0},
        {"devoted", {7, 9.5, 12.5, 15.5, 18.5, 21.5}, 15, 20, 6, 0.9, 1, 1},
    };
}

std::optional<SimProfile> SimProfile::named(const std::string& name) {
    for (const SimProfile& profile : builtIn()) {
        if (profile.name == name)
            return profile;
    }
    return std::nullopt;
}

std::string SimProfile::check() const {
    const std::string where = name + ".visitHours";
    if (visitHours.empty() || visitHours.size() > 24)
        return where + ": takes 1 to 24 hours";
    for (size_t i = 0; i < visitHours.size(); ++i) {
        const double hour = visitHours[i];
        if (hour < 0 || hour >= 24)
            return where + ": an hour of the day is at least 0 and below 24, not " + numberText(hour);
        if (i + 1 < visitHours.size() && visitHours[i + 1] <= hour)
            return where + ": the hours must ascend, and " + numberText(visitHours[i + 1]) + " follows " +
                   numberText(hour);
        // A visit ends before the next one begins, the last one before the first of the next day.
        const double next = i + 1 < visitHours.size() ? visitHours[i + 1] : visitHours[0] + 24;
        // For daily the last visit is at 22.5 and next is 8 + 24 = 32, a gap of 570 minutes
        // against 10. A single visit is measured against itself a day later.
        if ((next - hour) * 60 < minutesPerVisit)
            return where + ": the visits at hours " + numberText(hour) + " and " +
                   numberText(std::fmod(next, 24)) + " overlap with " + numberText(minutesPerVisit) +
                   " minutes a visit";
    }
    if (minutesPerVisit * static_cast<double>(visitHours.size()) > kDayMinutes)
        return name + ": the visits last longer than a day";
    return "";
}

std::optional<std::vector<SimProfile>> SimProfile::withFile(const std::string& text, std::string& error) {
    picojson::value root;
    if (const std::string why = engine::parseJson(root, text); !why.empty()) {
        error = "not JSON: " + why;
        return std::nullopt;
    }
    if (!root.is<picojson::object>()) {
        error = "takes an object of profiles by name, as {\"daily\": {\"minutesPerVisit\": 20}}";
        return std::nullopt;
    }
    std::vector<SimProfile> profiles = builtIn();
    for (const auto& [name, fields] : root.get<picojson::object>()) {
        SimProfile* profile = nullptr;
        for (SimProfile& candidate : profiles) {
            if (candidate.name == name)
                profile = &candidate;
        }
        if (!profile) {
            // These names are written out by hand and have to follow builtIn.
            error = name + ": no such profile (the profiles: casual, daily, devoted)";
            return std::nullopt;
        }
        if (!fields.is<picojson::object>()) {
            error = name + ": takes an object of fields, as {\"minutesPerVisit\": 20}";
            return std::nullopt;
        }
        // On an error the profile may be half changed; that does not show, since the whole list is
        // dropped with it.
        if (std::string why = applyFields(*profile, fields.get<picojson::object>()); !why.empty()) {
            error = std::move(why);
            return std::nullopt;
        }
    }
    return profiles;
}
