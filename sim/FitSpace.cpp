/*
 * Reads which numbers may vary, finds them in the master sources, and writes new values into
 * copies of those texts. Only the characters of the chosen cells are replaced, so the layout of a
 * source survives and a diff stays small. Binding must succeed before values are read or applied,
 * because it loads the texts and fills in each parameter's file and column. The loaded texts stay
 * as they were, so each set of values starts from the same numbers. A list of values always runs
 * parallel to the parameters.
 */
#include "FitSpace.h"

#include <engine/Json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "JsonSpans.h"
#include "TextFile.h"

namespace {

// Whole columns are rounded, so 899.6 becomes 900. Others keep four significant digits and are
// made to look like reals: 12 becomes 12.0, and 1234.56 becomes 1235.0.
std::string numberText(double value, bool whole) {
    char text[48];
    if (whole) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::llround(value)));
        return text;
    }
    std::snprintf(text, sizeof text, "%.4g", value);
    std::string out = text;
    if (out.find_first_of(".e") == std::string::npos)
        out += ".0";
    return out;
}

// The cell's first text as a key: the number or the string without its quotes.
std::string keyOf(const std::string& cell) {
    // A row keyed 2 and one keyed "2" therefore both match [2]. Escapes inside a string are not
    // decoded.
    return cell.size() >= 2 && cell.front() == '"' ? cell.substr(1, cell.size() - 2) : cell;
}

// Without a key each row is chosen, even an empty one, so callers also check that the row reaches
// the column.
bool selected(const FitSpace::Parameter& parameter, const std::string& text,
              const std::vector<JsonSpans::Span>& row) {
    if (!parameter.rowKey)
        return true;
    return !row.empty() && keyOf(text.substr(row[0].offset, row[0].length)) == *parameter.rowKey;
}

std::optional<FitSpace::Parameter> parameterOf(const std::string& name, const picojson::value& value,
                                               std::string& error) {
    FitSpace::Parameter parameter;
    parameter.name = name;
    // In "chara.unlockCounts[2]" the dot is at 5 and the bracket at 18, which gives the table
    // "chara", twelve characters of column, and the key "2".
    const size_t dot = name.find('.');
    const size_t bracket = name.find('[');
    // The first dot must come before the bracket. A dot inside the key is then no trouble, while a
    // name whose only dot is in the key is refused.
    if (dot == std::string::npos || dot == 0 ||
        (bracket != std::string::npos && (name.back() != ']' || bracket < dot))) {
        error = name + ": names TABLE.COLUMN or TABLE.COLUMN[KEY]";
        return std::nullopt;
    }
    parameter.table = name.substr(0, dot);
    parameter.column =
        name.substr(dot + 1, bracket == std::string::npos ? std::string::npos : bracket - dot - 1);
    if (bracket != std::string::npos)
        parameter.rowKey = name.substr(bracket + 1, name.size() - bracket - 2);
    if (parameter.column.empty() || (parameter.rowKey && parameter.rowKey->empty())) {
        error = name + ": names TABLE.COLUMN or TABLE.COLUMN[KEY]";
        return std::nullopt;
    }
    const picojson::object* object = value.is<picojson::object>() ? &value.get<picojson::object>() : nullptr;
    // Exactly one member is allowed, so begin() below is sure to be the range or the scale.
    if (!object || object->size() != 1 || (!object->count("range") && !object->count("scale"))) {
        error = name + ": takes {\"range\": [LOW, HIGH]} or {\"scale\": [LOW, HIGH]}";
        return std::nullopt;
    }
    parameter.scale = object->count("scale") > 0;
    const picojson::value& bounds = object->begin()->second;
    const picojson::array* pair = bounds.is<picojson::array>() ? &bounds.get<picojson::array>() : nullptr;
    // A scale needs a low end above 0 because the fitter draws it on its logarithm.
    if (!pair || pair->size() != 2 || !(*pair)[0].is<double>() || !(*pair)[1].is<double>() ||
        !((*pair)[0].get<double>() < (*pair)[1].get<double>()) ||
        (parameter.scale && !((*pair)[0].get<double>() > 0))) {
        error = name + ": takes a range LOW below HIGH" + (parameter.scale ? ", LOW above 0" : "");
        return std::nullopt;
    }
    parameter.low = (*pair)[0].get<double>();
    parameter.high = (*pair)[1].get<double>();
    return parameter;
}

}  // namespace

std::optional<FitSpace> FitSpace::fromJson(const std::string& text, std::string& error) {
    picojson::value root;
    if (const std::string why = engine::parseJson(root, text); !why.empty()) {
        error = "not JSON: " + why;
        return std::nullopt;
    }
    if (!root.is<picojson::object>() || root.get<picojson::object>().empty()) {
        error = "takes an object of numbers to vary, as {\"stage.talk_interval\": {\"range\": [300, 1800]}}";
        return std::nullopt;
    }
    FitSpace space;
    // The JSON object is a sorted map, so parameters come in the order of their names, however the
    // file lists them. Stored value lists depend on that order.
    for (const auto& [name, value] : root.get<picojson::object>()) {
        auto parameter = parameterOf(name, value, error);
        if (!parameter)
            return std::nullopt;
        space.parameters.push_back(std::move(*parameter));
    }
    return space;
}

std::optional<FitSpace> FitSpace::read(const std::string& path, std::string& error) {
    return TextFile::parsed(path, error, &FitSpace::fromJson);
}

std::string FitSpace::bind(const std::string& contentDir) {
    const std::filesystem::path master = std::filesystem::path(contentDir) / "master";
    std::error_code error;
    // With the error code given, a folder that cannot be opened makes an empty walk instead of an
    // exception, and is reported after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(master, error)) {
        if (entry.path().extension() != ".json")
            continue;
        const auto text = TextFile::read(entry.path().string());
        if (!text)
            return entry.path().string() + ": cannot be read";
        sourceTexts[entry.path().filename().string()] = *text;
    }
    if (error || sourceTexts.empty())
        return master.string() + ": holds no master sources";
    for (Parameter& parameter : parameters) {
        bool found = false;
        for (const auto& [file, text] : sourceTexts) {
            picojson::value root;
            // A source that does not parse is passed over here; it shows up only as a column that
            // was not found.
            if (!engine::parseJson(root, text).empty() || !root.is<picojson::object>())
                continue;
            const picojson::value& tables = root.get("tables");
            if (!tables.is<picojson::object>() || !tables.contains(parameter.table))
                continue;
            const picojson::value& columns = tables.get(parameter.table).get("columns");
            if (!columns.is<picojson::array>())
                continue;
            const picojson::array& list = columns.get<picojson::array>();
            // The search does not stop at a match, so if several fit, the last one in file-name
            // order stands.
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].is<picojson::array>() && list[i].get<picojson::array>().size() == 2 &&
                    list[i].get(0).to_str() == parameter.column) {
                    parameter.file = file;
                    parameter.columnIndex = i;
                    // Tests the start of the declared type, so a longer declaration beginning with
                    // INTEGER counts too.
                    parameter.whole = list[i].get(1).to_str().rfind("INTEGER", 0) == 0;
                    found = true;
                }
            }
        }
        if (!found)
            return parameter.name + ": no such column in the master sources of " + contentDir;
        const auto rows = JsonSpans::rowCells(sourceTexts.at(parameter.file), parameter.table);
        const std::string& text = sourceTexts.at(parameter.file);
        // Requires at least one cell that can be changed. The methods below use the result of
        // rowCells without testing it, relying on this check.
        if (!rows || std::none_of(rows->begin(), rows->end(), [&](const auto& row) {
                return selected(parameter, text, row) && row.size() > parameter.columnIndex;
            }))
            return parameter.name + ": no row of " + parameter.table + " in " + parameter.file + " to change";
    }
    return "";
}

// A scale starts at 1 because it multiplies what is there. A range over several rows can report
// only one number, that of the first chosen row.
std::vector<double> FitSpace::current() const {
    std::vector<double> values;
    for (const Parameter& parameter : parameters) {
        double value = 1;
        if (!parameter.scale) {
            const std::string& text = sourceTexts.at(parameter.file);
            const auto rows = JsonSpans::rowCells(text, parameter.table);
            for (const auto& row : *rows) {
                if (selected(parameter, text, row) && row.size() > parameter.columnIndex) {
                    const JsonSpans::Span cell = row[parameter.columnIndex];
                    value = std::strtod(text.substr(cell.offset, cell.length).c_str(), nullptr);
                    break;
                }
            }
        }
        values.push_back(value);
    }
    return values;
}

// Parameters are applied in turn to the same text, so a later one sees what an earlier one wrote.
// "chara.unlockCounts" sorts before "chara.unlockCounts[2]": a range on the latter replaces the
// scaled number in that row, and a scale multiplies it again.
std::map<std::string, std::string> FitSpace::apply(const std::vector<double>& values) const {
    std::map<std::string, std::string> out = sourceTexts;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& parameter = parameters[i];
        std::string& text = out.at(parameter.file);
        // The spans are found anew for each parameter, since earlier replacements may have shifted
        // them.
        auto rows = *JsonSpans::rowCells(text, parameter.table);
        // From the end, so that a changed length moves no span still to change.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (!selected(parameter, text, *row) || row->size() <= parameter.columnIndex)
                continue;
            const JsonSpans::Span cell = (*row)[parameter.columnIndex];
            const double was = std::strtod(text.substr(cell.offset, cell.length).c_str(), nullptr);
            // A cell of 600 under a scale of 1.25 becomes 750; under a range the old number plays
            // no part.
            const double value = parameter.scale ? was * values[i] : values[i];
            text.replace(cell.offset, cell.length, numberText(value, parameter.whole));
        }
    }
    return out;
}

std::string FitSpace::describe(const std::vector<double>& values) const {
    std::string out;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& parameter = parameters[i];
        // A factor is printed as a real even for a whole column, since 1.25 would otherwise be
        // shown as 1.
        out +=
            "  " + parameter.name + " " +
            (parameter.scale ? "x" + numberText(values[i], false) : numberText(values[i], parameter.whole)) +
            "\n";
    }
    return out;
}
