/*
 * Reads a campaign JSON file, checks its apps and campaigns, and returns the document serialized
 * again, or nothing after logging the first fault. Apps are checked before campaigns because their
 * ids are collected on the way and each campaign must target one of them. The fault functions name
 * the offending key, and the reader adds the path and the entry's index, counted from 0.
 */
#include "CampaignSource.h"

#include <engine/Json.h>
#include <engine/Log.h>
#include <engine/WholeFile.h>

#include <ctime>
#include <regex>
#include <set>

namespace {

bool isText(const picojson::object& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->second.is<std::string>();
}

bool isNumberText(const picojson::object& object, const char* key) {
    // The number must be a JSON string, and the whole of it must match: "-5" and "1.5" pass, while
    // "5.", ".5", "+5" and the empty string do not.
    static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
    return isText(object, key) && std::regex_match(object.at(key).get<std::string>(), number);
}

bool isDate(const picojson::object& object, const char* key) {
    if (!isText(object, key))
        return false;
    std::tm parsed{};
    const char* end = strptime(object.at(key).get<std::string>().c_str(), "%Y-%m-%d %H:%M", &parsed);
    // strptime returns where it stopped, so text after the minutes, such as ":30" for seconds,
    // makes the date invalid.
    return end && *end == '\0';
}

// T is the picojson type wanted of each element. An empty array passes, since no element is of the
// wrong kind.
template <typename T>
bool isArrayOf(const picojson::object& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->second.is<picojson::array>())
        return false;
    for (const auto& element : it->second.get<picojson::array>()) {
        if (!element.is<T>())
            return false;
    }
    return true;
}

// The first key of the object that is missing or of the wrong kind; nullptr when all are fine.
const char* appFault(const picojson::object& app) {
    if (!isText(app, "_id"))
        return "_id";
    if (!isText(app, "package"))
        return "package";
    if (!isNumberText(app, "skipFirst"))
        return "skipFirst";
    if (!isNumberText(app, "skipInterval"))
        return "skipInterval";
    return nullptr;
}

// Returns the first faulty key, or nullptr. The order of the checks decides which key is reported
// when several are wrong. The pointer is to a string literal, so it outlives the call.
const char* campaignFault(const picojson::object& campaign, const std::set<std::string>& appIds) {
    for (const char* key : {"_id", "title", "text"}) {
        if (!isText(campaign, key))
            return key;
    }
    // These two may be absent, but when present must be text.
    for (const char* key : {"buttonText", "buttonUrl"}) {
        if (campaign.count(key) && !isText(campaign, key))
            return key;
    }
    for (const char* key : {"startDate", "endDate"}) {
        if (!isDate(campaign, key))
            return key;
    }
    if (!isNumberText(campaign, "setting"))
        return "setting";
    // picojson holds JSON numbers as double, so this asks for unquoted numbers, unlike "setting"
    // above.
    if (!isArrayOf<double>(campaign, "platforms"))
        return "platforms";
    if (!isArrayOf<std::string>(campaign, "dispatchApps"))
        return "dispatchApps";
    // The type check comes first because get throws or asserts on a value of another type. An id
    // that matches no app is reported like a missing key.
    if (!isText(campaign, "targetId") || !appIds.count(campaign.at("targetId").get<std::string>()))
        return "targetId";
    auto installed = campaign.find("installedDisplay");
    // The one key taken in either form: 3 and "3" both pass.
    if (installed == campaign.end() ||
        !(installed->second.is<double>() || isNumberText(campaign, "installedDisplay"))) {
        return "installedDisplay";
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> CampaignSource::read(const std::string& path, const std::string& ownAppId) {
    std::string why;
    const std::optional<std::string> text = engine::WholeFile::read(path, engine::WholeFile::kMaxBytes, why);
    if (!text) {
        engine::logError("%s: cannot read the file: %s", path.c_str(), why.c_str());
        return std::nullopt;
    }
    picojson::value document;
    const std::string syntax = engine::parseJson(document, *text);
    // An empty syntax message means the text parsed; the root may still be an array or a bare
    // value, which is refused too.
    if (!syntax.empty() || !document.is<picojson::object>()) {
        engine::logError("%s: not a JSON object %s", path.c_str(), syntax.c_str());
        return std::nullopt;
    }
    const auto& root = document.get<picojson::object>();
    // The loops below take the arrays and their elements as objects without asking again, so this
    // check must stay ahead of them.
    if (!isArrayOf<picojson::object>(root, "apps") || !isArrayOf<picojson::object>(root, "campaigns")) {
        engine::logError("%s: \"apps\" and \"campaigns\" must be arrays of objects", path.c_str());
        return std::nullopt;
    }
    std::set<std::string> appIds;
    const auto& apps = root.at("apps").get<picojson::array>();
    for (std::size_t i = 0; i < apps.size(); ++i) {
        if (const char* key = appFault(apps[i].get<picojson::object>())) {
            engine::logError("%s: app %zu: \"%s\" is missing or of the wrong kind", path.c_str(), i, key);
            return std::nullopt;
        }
        // Only reached once appFault has found "_id" to be text. Two apps with the same id become
        // one entry here and are not reported.
        appIds.insert(apps[i].get<picojson::object>().at("_id").get<std::string>());
    }
    // With an empty "apps" array the set is empty, so reading ends here; an empty "campaigns"
    // array is accepted.
    if (!appIds.count(ownAppId)) {
        engine::logError("%s: no app has the own app id \"%s\" of the settings", path.c_str(),
                         ownAppId.c_str());
        return std::nullopt;
    }
    const auto& campaigns = root.at("campaigns").get<picojson::array>();
    for (std::size_t i = 0; i < campaigns.size(); ++i) {
        if (const char* key = campaignFault(campaigns[i].get<picojson::object>(), appIds)) {
            engine::logError("%s: campaign %zu: \"%s\" is missing or of the wrong kind", path.c_str(), i,
                             key);
            return std::nullopt;
        }
    }
    // The whole document is written out, including keys that no check looks at, but without the
    // file's own spacing.
    return document.serialize();
}
