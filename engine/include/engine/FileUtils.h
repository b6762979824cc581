#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Data.h"

namespace engine {

// Resolves asset names through the search paths, then the asset root, and reads whole files.
// The two whole-file reads are virtual: the game installs a subclass that unscrambles assets, and
// every engine loader reads through them.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void setInstance(std::unique_ptr<FileUtils> instance);

    virtual ~FileUtils() = default;

    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Relative to the asset root for packaged files, absolute for names that begin with "/".
    // Empty when nothing matches.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

    virtual Data getDataFromFile(const std::string& filename);
    virtual std::string getStringFromFile(const std::string& filename);

    // Files the game itself writes live here; always ends with "/".
    void setWritablePath(std::string path);
    const std::string& getWritablePath() const { return _writablePath; }

    static Data readFileSystem(const std::string& absolutePath);

private:
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
};

}  // namespace engine
