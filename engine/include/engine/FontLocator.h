#pragma once

#include <optional>
#include <string>

namespace engine {

// Finds the font that draws texts, which are mostly Japanese.
class FontLocator {
public:
    struct Face {
        std::string file;
        int index = 0;  // the face within a font collection
    };

    // The font in `bundledDir` (the first file there, by name), else fontconfig's match for the
    // build's font family (VL Gothic) in Japanese; nothing when neither gives a font that covers
    // Japanese.
    static std::optional<Face> find(const std::string& bundledDir);
    // fontconfig's best match for `family` that covers Japanese, whatever its family.
    static std::optional<Face> matchJapanese(const std::string& family);
};

}  // namespace engine
