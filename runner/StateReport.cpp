#include "StateReport.h"

#include <engine/UserDefault.h>
#include <picojson.h>

#include "SceneKell.h"
#include "SceneTypeNames.h"

namespace {

// The packages whose installed version the key/value store keeps, by their key's suffix.
constexpr const char* kVersionedPackages[] = {"install_app", "setting", "word", "talk", "story"};

}  // namespace

std::string StateReport::line() {
    picojson::object state;
    if (const SceneKell* scene = SceneKell::getRunningSceneKell()) {
        state["scene"] = picojson::value(SceneTypeNames::name(scene->getSceneType()));
        state["sceneType"] = picojson::value(static_cast<double>(scene->getSceneType()));
    } else {
        state["scene"] = picojson::value();
    }
    picojson::object versions;
    const auto* store = engine::UserDefault::getInstance();
    for (const char* package : kVersionedPackages) {
        const std::string key = std::string("masterVer:") + package;
        // Stored numbers are never empty texts, so an empty one means the key is absent.
        if (store->getStringForKey(key).empty())
            continue;
        versions[package] = picojson::value(static_cast<double>(store->getIntegerForKey(key)));
    }
    state["masterVer"] = picojson::value(versions);
    return picojson::value(state).serialize();
}
