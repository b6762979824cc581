#pragma once

#include <optional>
#include <string>

class SceneKell;

// The names that scripts and the summary use for the game's scene types.
class SceneTypeNames {
public:
    // A name ("main") or the type's number ("4").
    static std::optional<long> parse(const std::string& text);
    static std::string name(long sceneType);
    // The type scripts know a running scene by: its own, but chance for the quiz talk scene, which
    // carries the story scene's type.
    static long typeOf(const SceneKell& scene);
    static std::string name(const SceneKell& scene) { return name(typeOf(scene)); }
    static std::string known();  // the accepted names, for messages
};
