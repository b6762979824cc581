#include "Data/MainSceneItemData.h"

#include <engine/Json.h>
#include <engine/Log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Saved values are texts; numbers are accepted too, anything else is a broken entry.
std::optional<std::string> textOf(const picojson::object& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end())
        return std::nullopt;
    if (it->second.is<std::string>())
        return it->second.get<std::string>();
    if (it->second.is<double>())
        return it->second.to_str();
    return std::nullopt;
}

int leadingInt(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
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

void MainSceneItemData::parseMainSceneItemList(const std::string& json) {
    items.clear();
    if (json.empty())
        return;  // a new game has no room yet
    picojson::value root;
    const std::string error = engine::parseJson(root, json);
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
        const bool optionalOk =
            (!entry.count("type") || textOf(entry, "type")) && (!entry.count("rId") || textOf(entry, "rId"));
        if (!tag || !itemId || !x || !y || !z || !optionalOk) {
            engine::logError("MainSceneItemData: skipping a saved item with a missing or mistyped value");
            continue;
        }
        MainSceneItemDTO item;
        item.tag = leadingInt(*tag);
        item.itemId = leadingInt(*itemId);
        item.x = std::strtof(x->c_str(), nullptr);
        item.y = std::strtof(y->c_str(), nullptr);
        item.ZOrder = leadingInt(*z);
        item.type = entry.count("type") ? leadingInt(*textOf(entry, "type")) : 0;
        item.rId = entry.count("rId") ? leadingInt(*textOf(entry, "rId")) : 0;
        items.push_back(item);
    }
}
