/*
 * Turns asset names into paths below one root folder and reads the files whole into memory. exists
 * and open both go through resolve, so they agree on what is found; until setRoot has been given a
 * folder, nothing is.
 */
#include "engine/AssetManager.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/WholeFile.h"

namespace engine {

AssetManager& AssetManager::getInstance() {
    static AssetManager manager;
    return manager;
}

void AssetManager::setRoot(std::string root) {
    if (!root.empty() && root.back() != '/')
        root += '/';
    _root = std::move(root);
}

std::optional<std::string> AssetManager::resolve(const std::string& name) const {
    static const std::string prefix = "assets/";
    // "assets/ui/a.png" and "ui/a.png" name the same file; the prefix is cut once.
    std::string relative = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
    if (_root.empty() || relative.empty())
        return std::nullopt;
    std::string path = _root + relative;
    // With an error code the check does not throw: a path that cannot be examined counts as not
    // found.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

bool AssetManager::exists(const std::string& name) const {
    return resolve(name).has_value();
}

std::unique_ptr<AssetManager::Asset> AssetManager::open(const std::string& name) const {
    auto path = resolve(name);
    if (!path)
        return nullptr;
    std::string why;
    const std::optional<std::string> bytes = WholeFile::read(*path, WholeFile::kMaxBytes, why);
    if (!bytes) {
        logError("AssetManager: cannot read %s: %s", path->c_str(), why.c_str());
        return nullptr;
    }
    return std::make_unique<Asset>(std::vector<unsigned char>(bytes->begin(), bytes->end()));
}

}  // namespace engine
