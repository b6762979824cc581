#pragma once

#include <string>

namespace engine {
class Texture2D;
}

namespace BKUtils {

// A picture the game wrote itself (the screen capture of a share), read back for display. The
// game's file reader masks every byte it reads, as it does for packaged assets, so the bytes are
// masked once more before they are decoded.
class CapturedImage {
public:
    // Drops whatever texture is cached under the path, then reads and decodes the file and caches
    // it under the path; the texture it cached itself stays while the file is the one it read (the
    // share popup and its alert show the same capture). Null when the file is missing or not a
    // picture (the reader or the decoder logs why).
    static engine::Texture2D* reloadTexture(const std::string& path);
};

}  // namespace BKUtils
