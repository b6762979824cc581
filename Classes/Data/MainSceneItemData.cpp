/*
 * Keeps the room's items in one in-memory vector and converts it to and from the JSON text that is
 * saved. Queries and removals scan the vector by tag or by type and rId. Loading replaces the
 * whole list: the text is first cut to the allowed number of entries, then parsed, then checked
 * entry by entry, so one broken item costs only itself while a broken text leaves the room empty.
 */
#include "Data/MainSceneItemData.h"

#include <engine/Json.h>
#include <engine/Log.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Saved values are texts; numbers are accepted too, anything else is a broken entry.
std::optional<std::string> textOf(const picojson::object& entry, const char* key) {
    // A missing key and a mistyped value both give nullopt; callers that must tell them apart also
    // ask entry.count.
    auto it = entry.find(key);
    if (it == entry.end())
        return std::nullopt;
    if (it->second.is<std::string>())
        return it->second.get<std::string>();
    if (it->second.is<double>())
        return it->second.to_str();
    return std::nullopt;
}

// Far beyond any room, yet small enough that drawing and saving it stay exact.
constexpr double kPlaceBound = 100000;

// strtod accepts texts such as "nan" and "inf", so finiteness is tested as well as the range.
bool withinRoom(double value) {
    return std::isfinite(value) && std::fabs(value) <= kPlaceBound;
}

// Parsing stops at the first character that is no digit: "12.5" gives 12, and a text without
// leading digits gives 0.
int leadingInt(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// Where a list text is cut to keep its first `bound` entries: the comma after the last one kept;
// npos for a shorter list or a text that is no list. Only the entries kept are ever parsed, so a
// huge saved list costs no more memory than the room can use.
std::size_t endOfFirstEntries(const std::string& json, std::size_t bound) {
    // With bound 2, [{"a":1,"b":2},{},{}] is cut at the comma after the second entry: the comma
    // inside the first object lies at depth 1 and is not counted. A list of exactly two entries
    // has a single top-level comma and gives npos.
    std::size_t i = json.find_first_not_of(" \t\r\n");
    if (i == std::string::npos || json[i] != '[')
        return std::string::npos;
    std::size_t entries = 0;
    std::size_t depth = 0;
    bool inString = false;
    for (++i; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string. Brackets and commas inside strings are never counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            // A closer at depth 0 ends the outer list before the bound was exceeded, so there is
            // nothing to cut.
            if (depth == 0)
                return std::string::npos;
            --depth;
        } else if (c == ',' && depth == 0 && ++entries == bound) {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

MainSceneItemData* MainSceneItemData::getInstance() {
    return ProcessSingleton<MainSceneItemData>::get();
}

bool MainSceneItemData::hasMainSceneItem(int tag) const {
    return std::any_of(items.begin(), items.end(), [tag](const auto& item) { return item.tag == tag; });
}

bool MainSceneItemData::hasMainSceneItem(kType type, int rId) const {
    return std::any_of(items.begin(), items.end(),
                       [&](const auto& item) { return item.type == type && item.rId == rId; });
}

void MainSceneItemData::removeMainSceneItem(int tag) {
    // Tags are not forced to be unique here: every item with this tag goes, and -1 would remove
    // all items not yet placed.
    std::erase_if(items, [tag](const auto& item) { return item.tag == tag; });
    items.shrink_to_fit();
}

int MainSceneItemData::getMainSceneItemNum() const {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const auto& item) { return item.type == 0; }));
}

std::string MainSceneItemData::serializeMainSceneItemList() const {
    // Written by hand: the keys keep this order and every value is a number as text.
    std::string json = "[";
    // Large enough for the widest values: about 67 characters of fixed text, five ints of up to 11
    // characters and two floats of up to 47 stay below 256.
    char buffer[256];
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        std::snprintf(
            buffer, sizeof buffer,
            R"(%s{"tag":"%d","type":"%d","rId":"%d","itemId":"%d","x":"%f","y":"%f","ZOrder":"%d"})",
            i ? "," : "", item.tag, item.type, item.rId, item.itemId, item.x, item.y, item.ZOrder);
        json += buffer;
    }
    return json + "]";
}

void MainSceneItemData::parseMainSceneItemList(const std::string& json, std::size_t bound) {
    // Cleared first, so each early return below leaves an empty room and not the previous one.
    items.clear();
    if (json.empty())
        return;  // a new game has no room yet
    picojson::value root;
    std::string error;
    // A bound of 0 switches the cut off, and the whole text is parsed.
    const std::size_t cut = bound > 0 ? endOfFirstEntries(json, bound) : std::string::npos;
    if (cut == std::string::npos) {
        error = engine::parseJson(root, json);
    } else {
        engine::logError(
            "MainSceneItemData: the saved room holds more than %zu items; the first %zu are loaded", bound,
            bound);
        // The cut drops the comma and everything after it, including the list's own closing
        // bracket, which is added back to make valid JSON.
        error = engine::parseJson(root, json.substr(0, cut) + "]");
    }
    if (!error.empty()) {
        engine::logError("MainSceneItemData: %s", error.c_str());
        return;
    }
    if (!root.is<picojson::array>()) {
        engine::logError("MainSceneItemData: the saved room is not a list");
        return;
    }
    for (const auto& value : root.get<picojson::array>()) {
        if (!value.is<picojson::object>()) {
            engine::logError("MainSceneItemData: skipping a saved item that is not an object");
            continue;
        }
        const auto& entry = value.get<picojson::object>();
        auto tag = textOf(entry, "tag"), itemId = textOf(entry, "itemId"), x = textOf(entry, "x"),
             y = textOf(entry, "y"), z = textOf(entry, "ZOrder");
        // type and rId may be absent and then default to 0, but when present with a value that is
        // neither text nor number they disqualify the entry.
        const bool optionalOk =
            (!entry.count("type") || textOf(entry, "type")) && (!entry.count("rId") || textOf(entry, "rId"));
        if (!tag || !itemId || !x || !y || !z || !optionalOk) {
            engine::logError("MainSceneItemData: skipping a saved item with a missing or mistyped value");
            continue;
        }
        const double px = std::strtod(x->c_str(), nullptr), py = std::strtod(y->c_str(), nullptr),
                     pz = std::strtod(z->c_str(), nullptr);
        // Checked on the doubles, before the narrowing to float and int below, so a huge ZOrder is
        // rejected here and never reaches the int conversion.
        if (!withinRoom(px) || !withinRoom(py) || !withinRoom(pz)) {
            engine::logError(
                "MainSceneItemData: skipping a saved item whose position or z-order is not a "
                "finite number within ±%.0f",
                kPlaceBound);
            continue;
        }
        MainSceneItemDTO item;
        item.tag = leadingInt(*tag);
        item.itemId = leadingInt(*itemId);
        item.x = static_cast<float>(px);
        item.y = static_cast<float>(py);
        item.ZOrder = leadingInt(*z);
        item.type = entry.count("type") ? leadingInt(*textOf(entry, "type")) : 0;
        item.rId = entry.count("rId") ? leadingInt(*textOf(entry, "rId")) : 0;
        items.push_back(item);
    }
}
