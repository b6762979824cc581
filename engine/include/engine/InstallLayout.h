#pragma once

#include <string>

namespace engine {

// Where a program finds its read-only data: the folder "share/sparvo" beside its own folder, so
// PREFIX/share/sparvo for PREFIX/bin/sparvo-play. The build tree lays out the same folder one level
// above its programs, so a program finds its data alike built, installed or moved.
class InstallLayout {
public:
    static std::string dataDir();
    static std::string assetDir();    // the scrambled runtime assets
    static std::string contentDir();  // the sample game's sources and settings
    static std::string fontDir();     // a bundled font, when there is one
};

}  // namespace engine
