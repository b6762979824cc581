/*
 * Derives the data folders from the place of the running program, so an installation can be moved
 * as a whole.
 */
#include "engine/InstallLayout.h"

#include <filesystem>

#include "engine/Log.h"

namespace engine {

std::string InstallLayout::dataDir() {
    // Worked out on the first call and kept for the process.
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path self = fs::read_symlink("/proc/self/exe", error);
        if (error) {
            logError("InstallLayout: cannot find this program's own path: %s", error.message().c_str());
            // This fallback is relative to the current folder.
            return std::string("share/sparvo");
        }
        // A program at /opt/x/bin/app gives /opt/x/share/sparvo.
        return (self.parent_path().parent_path() / "share" / "sparvo").string();
    }();
    return dir;
}

std::string InstallLayout::assetDir() {
    return dataDir() + "/assets";
}

std::string InstallLayout::contentDir() {
    return dataDir() + "/content";
}

std::string InstallLayout::fontDir() {
    return dataDir() + "/fonts";
}

}  // namespace engine
