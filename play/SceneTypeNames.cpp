/*
 * Translates between scene types and script names through one table, which is searched in both
 * directions and also supplies the list for messages. A new entry there is thus enough for
 * parsing, naming and listing alike.
 */
#include "SceneTypeNames.h"

#include <charconv>
#include <utility>

#include "Scene/SparvoChanceScene.h"
#include "SceneKell.h"

namespace {

constexpr std::pair<const char*, long> kNames[] = {
    {"logo", SceneKell::kSceneLogo},
    {"prologue", SceneKell::kScenePrologue},
    {"tutorial", SceneKell::kSceneTutorialMain},
    {"main", SceneKell::kSceneMain},
    {"chance", SceneKell::kSceneSparvoChance},
    {"story", SceneKell::kSceneStory},
    {"album", SceneKell::kSceneAlbum},
    {"setting", SceneKell::kSceneSetting},
};

}  // namespace

std::optional<long> SceneTypeNames::parse(const std::string& text) {
    for (const auto& [name, type] : kNames) {
        if (text == name)
            return type;
    }
    // The whole text must be a number: for "4x" parsing stops before the "x", so the end pointer
    // differs and the result is empty.
    long number = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    // A number counts only if the table holds it.
    for (const auto& [name, type] : kNames) {
        if (number == type)
            return type;
    }
    return std::nullopt;
}

std::string SceneTypeNames::name(long sceneType) {
    for (const auto& [name, type] : kNames) {
        if (sceneType == type)
            return name;
    }
    // This fallback text is for display; parse does not accept it back.
    return "type " + std::to_string(sceneType);
}

long SceneTypeNames::typeOf(const SceneKell& scene) {
    // Tested by class first, because getSceneType would report a story.
    if (dynamic_cast<const SparvoChanceScene*>(&scene))
        return SceneKell::kSceneSparvoChance;
    return scene.getSceneType();
}

std::string SceneTypeNames::known() {
    std::string list;
    for (const auto& [name, type] : kNames) {
        if (!list.empty())
            list += ", ";
        list += name;
    }
    return list;
}
