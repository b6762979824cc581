/*
 * Reads a whole file either from the file system or from the packaged assets and applies the
 * package mask to the result. A name is checked first, then resolved to a path, and the form of
 * that path decides the source. A refused name, a missing asset and an empty file all give an
 * empty result.
 */
#include "Utils/AssetFileReader.h"

#include <engine/AssetManager.h>
#include <engine/Log.h>

#include "Utils/PackageMask.h"

bool AssetFileReader::isAllowedName(const std::string& filename) const {
    if (filename.empty() || filename.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= filename.size()) {
        const size_t slash = filename.find('/', start);
        const size_t end = slash == std::string::npos ? filename.size() : slash;
        // The whole segment must equal "..", so "a/../b" is refused while "a..b/c" passes.
        if (filename.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (filename.front() != '/')
        return true;
    // An absolute name must begin with the writable path; while that path is empty, no absolute
    // name is accepted.
    const std::string& writable = getWritablePath();
    return !writable.empty() && filename.rfind(writable, 0) == 0;
}

std::vector<std::uint8_t> AssetFileReader::read(const std::string& filename) {
    if (filename.empty())
        return {};
    if (!isAllowedName(filename)) {
        engine::logError("AssetFileReader: refusing the asset name %s", filename.c_str());
        return {};
    }
    std::string path = fullPathForFilename(filename);
    // An unresolved name is tried as given. The name is not empty here, so path.front() below is
    // valid.
    if (path.empty())
        path = filename;

    std::vector<std::uint8_t> bytes;
    if (path.front() == '/') {
        bytes = readFileSystem(path).takeBytes();
    } else {
        static const std::string prefix = "assets/";
        // The asset manager is given names relative to the asset root: "assets/img/a.png" is
        // opened as "img/a.png".
        if (path.size() > 6 && path.rfind(prefix, 0) == 0)
            path = path.substr(prefix.size());
        auto asset = engine::AssetManager::getInstance().open(path);
        if (!asset) {
            engine::logError("asset is nullptr");
            return {};
        }
        bytes.assign(asset->getBuffer().begin(), asset->getBuffer().end());
    }
    if (bytes.empty()) {
        engine::logError("Get data from file(%s) failed!", filename.c_str());
        return {};
    }
    PackageMask::apply(bytes, mask);
    return bytes;
}

engine::Data AssetFileReader::getDataFromFile(const std::string& filename) {
    return engine::Data(read(filename));
}
