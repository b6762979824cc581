/*
 * Reloads a picture from disk into the texture cache under its own path.
 */
#include "Utils/CapturedImage.h"

#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/TextureCache.h>

#include "Utils/BuildSettings.h"
#include "Utils/PackageMask.h"

namespace BKUtils {

engine::Texture2D* CapturedImage::reloadTexture(const std::string& path) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Removed before the read, so a failed reload leaves no outdated picture under the path.
    cache->removeTextureForKey(path);
    std::vector<std::uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path).takeBytes();
    if (bytes.empty())
        return nullptr;
    // The file reader has already applied the mask once; this second pass restores the bytes as
    // they were written, which the decoder needs.
    PackageMask::apply(bytes, BuildSettings::get().packageMask);
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image->initWithImageData(bytes.data(), bytes.size()))
        return nullptr;
    return cache->addImage(image.get(), path);
}

}  // namespace BKUtils
