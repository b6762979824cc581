#pragma once

#include <optional>
#include <string>

// The names that scripts and the summary use for the game's scene types.
class SceneTypeNames {
public:
    // A name ("main") or the type's number ("4").
    static std::optional<long> parse(const std::string& text);
    static std::string name(long sceneType);
    static std::string known();  // the accepted names, for messages
};
