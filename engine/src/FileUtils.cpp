/*
 * Finds files by name and reads them whole, from the app's assets or from the file system. A name
 * goes through fullPathForFilename, which tries the search paths in order and remembers what it
 * finds. getDataFromFile then reads an absolute path from disk and opens any other path through
 * AssetManager. Empty data stands for a file that could not be read, so callers need no exception
 * handling.
 */
#include "engine/FileUtils.h"

#include <filesystem>

#include "engine/AssetManager.h"
#include "engine/Log.h"
#include "engine/WholeFile.h"

namespace engine {
namespace {

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> slot;
    return slot;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<FileUtils>();
    return slot.get();
}

// The path cache is not carried over, so the replacement looks up each name afresh. Null destroys
// the current instance, and the next getInstance makes a plain one without these settings.
// Pointers obtained earlier dangle after this call.
void FileUtils::setInstance(std::unique_ptr<FileUtils> instance) {
    // The replacement keeps the platform settings of the instance it replaces.
    auto& slot = instanceSlot();
    if (slot && instance) {
        instance->_searchPaths = slot->_searchPaths;
        instance->_writablePath = slot->_writablePath;
    }
    slot = std::move(instance);
}

// One trailing slash is dropped because the lookup adds its own: "res/" is kept as "res" and gives
// "res/a.png". The cache is cleared since its answers came from the old list.
void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    for (auto& path : paths) {
        if (!path.empty() && path.back() == '/')
            path.pop_back();
    }
    _searchPaths = std::move(paths);
    _fullPathCache.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return {};
    if (filename.front() == '/') {
        std::error_code error;
        return std::filesystem::exists(filename, error) ? filename : std::string();
    }
    if (auto cached = _fullPathCache.find(filename); cached != _fullPathCache.end())
        return cached->second;

    const AssetManager& assets = AssetManager::getInstance();
    std::string found;
    for (const auto& searchPath : _searchPaths) {
        std::string candidate = searchPath.empty() ? filename : searchPath + "/" + filename;
        if (assets.exists(candidate)) {
            found = std::move(candidate);
            break;
        }
    }
    // The bare name is the last resort, after every search path has failed.
    if (found.empty() && assets.exists(filename))
        found = filename;
    // Only hits are cached, so a name that is missing now can still be found later.
    if (!found.empty())
        _fullPathCache.emplace(filename, found);
    return found;
}

Data FileUtils::readFileSystem(const std::string& absolutePath) {
    std::string why;
    const std::optional<std::string> bytes = WholeFile::read(absolutePath, WholeFile::kMaxBytes, why);
    if (!bytes) {
        // A missing file is an answer callers ask for; anything else is a fault of the file.
        if (!WholeFile::isMissing(why))
            logError("FileUtils: cannot read %s: %s", absolutePath.c_str(), why.c_str());
        return {};
    }
    return Data(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
}

Data FileUtils::getDataFromFile(const std::string& filename) {
    std::string path = fullPathForFilename(filename);
    if (path.empty())
        return {};
    if (path.front() == '/')
        return readFileSystem(path);
    auto asset = AssetManager::getInstance().open(path);
    if (!asset)
        return {};
    return Data(std::vector<std::uint8_t>(asset->getBuffer().begin(), asset->getBuffer().end()));
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
    Data data = getDataFromFile(filename);
    return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

// The stored path ends in a slash unless it is empty, and it is kept even when the folder cannot
// be created.
void FileUtils::setWritablePath(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        logError("FileUtils: cannot create the writable folder %s: %s", path.c_str(),
                 error.message().c_str());
    _writablePath = std::move(path);
}

}  // namespace engine
