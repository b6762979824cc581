/*
 * Returns the texture of a capture file and decodes it again when the file at that path has been
 * replaced since the last read. One file's identity is remembered with its texture, so alternating
 * between two paths decodes each time.
 */
#include "Utils/CapturedImage.h"

#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/TextureCache.h>
#include <sys/stat.h>

#include "Utils/BuildSettings.h"
#include "Utils/PackageMask.h"

namespace BKUtils {
namespace {

// A capture is written beside its path and renamed into place: another capture is another file.
struct FileIdentity {
    std::string path;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    const engine::Texture2D* texture = nullptr;

    bool sameFile(const FileIdentity& other) const {
        return path == other.path && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileIdentity identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {path, status.st_ino, status.st_size, status.st_mtim, nullptr};
}

FileIdentity& lastRead() {
    static FileIdentity last;
    return last;
}

}  // namespace

engine::Texture2D* CapturedImage::reloadTexture(const std::string& path) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Taken before the read: if the file is replaced in between, the stored identity is the older
    // one and the next call reads again.
    const FileIdentity file = identityOf(path);
    engine::Texture2D* cached = cache->getTextureForKey(path);
    // The pointer test rejects a cache entry that did not come from the last read. A failed stat
    // leaves the path empty and forces a reload.
    if (cached && cached == lastRead().texture && !file.path.empty() && file.sameFile(lastRead()))
        return cached;
    cache->removeTextureForKey(path);
    std::vector<std::uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path).takeBytes();
    if (bytes.empty())
        return nullptr;
    // The file read has already applied the mask to a capture stored without it, so applying it
    // again restores the bytes.
    PackageMask::apply(bytes, BuildSettings::get().packageMask);
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image->initWithImageData(bytes.data(), bytes.size()))
        return nullptr;
    engine::Texture2D* texture = cache->adoptImage(*image, path);
    lastRead() = file;
    lastRead().texture = texture;
    return texture;
}

}  // namespace BKUtils
