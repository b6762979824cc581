#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Image.h"

namespace engine {

// Stand-in pictures: a filled box with a border and a label. The asset build generates the
// game's images this way, and the renderer draws a missing picture the same way.
class PlaceholderArt {
public:
    // Null (with a log line) for a size of 0 or above 8192 pixels a side.
    static Image* createImage(int width, int height, const Color4B& fill, const std::string& label);
};

}  // namespace engine
