/*
 * Parses a settings file into a fresh object and makes it the process-wide current one once the
 * required keys have passed. get loads on first use and falls back to empty settings, so it always
 * has an object to return. A reference from get must not be kept across a successful load or a
 * process reset, since both destroy the object behind it.
 */
#include "Utils/BuildSettings.h"

#include <engine/InstallLayout.h>
#include <engine/Json.h>
#include <engine/Log.h>
#include <engine/ProcessState.h>
#include <engine/WholeFile.h>

#include <cstdlib>
#include <memory>

namespace {

// Null before the first load and again after a process reset, which is what makes get load anew.
std::unique_ptr<BuildSettings>& current() {
    static std::unique_ptr<BuildSettings> settings;
    return settings;
}

bool readText(const picojson::object& root, const char* key, std::string& out) {
    auto it = root.find(key);
    if (it == root.end() || !it->second.is<std::string>()) {
        engine::logError("BuildSettings: \"%s\" is missing or not a text", key);
        return false;
    }
    out = it->second.get<std::string>();
    return true;
}

bool readByte(const picojson::object& root, const char* key, std::uint8_t& out) {
    auto it = root.find(key);
    // The range is tested before the cast to int, so the cast cannot overflow. 255 passes, 256 and
    // -1 fail, and 12.5 fails because its cast gives 12.
    if (it == root.end() || !it->second.is<double>() || it->second.get<double>() < 0 ||
        it->second.get<double>() > 255 ||
        it->second.get<double>() != static_cast<int>(it->second.get<double>())) {
        engine::logError("BuildSettings: \"%s\" is missing or not a byte (0 to 255)", key);
        return false;
    }
    out = static_cast<std::uint8_t>(it->second.get<double>());
    return true;
}

// An optional whole number of bytes; absent keeps the default.
bool readOptionalBytes(const picojson::object& root, const char* key, std::uint64_t& out) {
    auto it = root.find(key);
    if (it == root.end())
        return true;
    // A value of another type becomes -1 and fails the test below, as 0 does. The cap of 1e15 lies
    // under 2 to the power 53, where a double still holds whole numbers exactly.
    const double value = it->second.is<double>() ? it->second.get<double>() : -1;
    if (value < 1 || value > 1e15 || value != static_cast<double>(static_cast<std::uint64_t>(value))) {
        engine::logError("BuildSettings: \"%s\" is not a whole number of bytes", key);
        return false;
    }
    out = static_cast<std::uint64_t>(value);
    return true;
}

}  // namespace

std::string BuildSettings::developmentSettingsPath() {
    return engine::InstallLayout::contentDir() + "/settings/development.json";
}

bool BuildSettings::load(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = engine::WholeFile::read(path, engine::WholeFile::kMaxBytes, why);
    if (!text) {
        engine::logError("BuildSettings: cannot read %s: %s", path.c_str(), why.c_str());
        return false;
    }
    picojson::value root;
    const std::string error = engine::parseJson(root, *text);
    if (!error.empty() || !root.is<picojson::object>()) {
        engine::logError("BuildSettings: %s is not a JSON object", path.c_str());
        return false;
    }
    const auto& object = root.get<picojson::object>();
    auto settings = std::make_unique<BuildSettings>();
    // The chain stops at the first bad key, so one key is logged. Values go into the new object,
    // and a failed load leaves the current settings as they were.
    const bool complete = readText(object, "download_base_url", settings->downloadBaseUrl) &&
                          readText(object, "server_time_url", settings->serverTimeUrl) &&
                          readText(object, "campaign_url", settings->campaignUrl) &&
                          readText(object, "wall_url", settings->wallUrl) &&
                          readText(object, "db_pass_phrase", settings->dbPassPhrase) &&
                          readText(object, "db_key_salt", settings->dbKeySalt) &&
                          readByte(object, "package_mask", settings->packageMask) &&
                          readText(object, "server_time_key", settings->serverTimeKeyHex) &&
                          readText(object, "server_time_iv", settings->serverTimeIvHex) &&
                          readText(object, "ad_publisher_id", settings->adPublisherId) &&
                          readText(object, "adstir_media_id", settings->adstirMediaId) &&
                          readText(object, "crosslane_app_id", settings->crosslaneAppId) &&
                          readText(object, "download_failed_message", settings->downloadFailedMessage) &&
                          readText(object, "save_unreadable_message", settings->saveUnreadableMessage) &&
                          readText(object, "save_failed_message", settings->saveFailedMessage) &&
                          readOptionalBytes(object, "zip_entry_limit_bytes", settings->zipEntryLimitBytes);
    if (!complete)
        return false;
    // The reset hook is registered when nothing is current, so replacing loaded settings does not
    // add another.
    if (!current())
        engine::ProcessState::onReset([] { current().reset(); });
    current() = std::move(settings);
    return true;
}

void BuildSettings::useServer(const std::string& baseUrl) {
    get();
    BuildSettings& settings = *current();
    // Copied because the first pass of the loop rewrites downloadBaseUrl itself, while the other
    // addresses are still compared with the old base.
    const std::string oldBase = settings.downloadBaseUrl;
    for (std::string* url :
         {&settings.downloadBaseUrl, &settings.serverTimeUrl, &settings.campaignUrl, &settings.wallUrl}) {
        // With old base "old/" and new base "new/", "old/time" becomes "new/time". An empty old
        // base is excluded because every text starts with it, and each address would get the new
        // base put in front.
        if (!oldBase.empty() && url->starts_with(oldBase))
            url->replace(0, oldBase.size(), baseUrl);
    }
}

const BuildSettings& BuildSettings::get() {
    if (!current()) {
        const char* fromEnvironment = std::getenv("SPARVO_SETTINGS");
        // An unset or empty variable skips the first load, and a named file that fails still leads
        // on to the development settings.
        if (!(fromEnvironment && *fromEnvironment && load(fromEnvironment)) &&
            !load(developmentSettingsPath())) {
            engine::logError("BuildSettings: no usable settings file; running with empty settings");
            // Stored like loaded settings, so later calls return at once instead of trying and
            // logging again.
            current() = std::make_unique<BuildSettings>();
            engine::ProcessState::onReset([] { current().reset(); });
        }
    }
    return *current();
}
