/*
 * Keeps textures under a key, which for files is the full path, or the name itself when no path is
 * found. A second store shares the pixels of decoded files, up to a byte limit, and outlives the
 * removal of unused textures, so that a texture can be made again without reading its file.
 * _decodedBytes must stay the sum of the sizes in that store, and the rising counter _uses orders
 * its entries from the longest unused to the latest.
 */
#include "engine/TextureCache.h"

#include <algorithm>
#include <memory>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static std::unique_ptr<TextureCache> instance;
    if (!instance) {
        instance.reset(new TextureCache());
        ProcessState::onReset([] { instance.reset(); });
    }
    return instance.get();
}

std::string TextureCache::keyFor(const std::string& name) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    return path.empty() ? name : path;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty())
        return nullptr;
    const std::string key = keyFor(filename);
    if (auto found = _textures.find(key); found != _textures.end())
        return found->second.get();

    // A texture dropped by removeUnusedTextures comes back from here, sharing the kept bytes
    // instead of decoding them again.
    if (auto kept = _decoded.find(key); kept != _decoded.end()) {
        kept->second.lastUse = ++_uses;
        if (Texture2D* texture =
                Texture2D::createWithPixels(kept->second.rgba, kept->second.width, kept->second.height)) {
            _textures.emplace(key, texture);
            return texture;
        }
    }
    RefPtr<Image> image(Image::create());
    Data data = FileUtils::getInstance()->getDataFromFile(filename);
    const bool decoded = !data.isNull() && image->initWithImageData(data.getBytes(), data.getSize());
    if (!decoded) {
        // The set takes a name once, so a missing picture asked for on every frame is logged a
        // single time until removeTextureForKey erases that name.
        if (_reportedMissing.insert(filename).second)
            logError("TextureCache: cannot load the image %s; it draws as a placeholder", filename.c_str());
        return nullptr;
    }
    // Read before takePixels, so that the size does not depend on what the image reports once its
    // pixels are gone.
    const int width = image->getWidth(), height = image->getHeight();
    Texture2D* texture = Texture2D::createCompact(image->takePixels(), width, height);
    if (!texture)
        return nullptr;
    _textures.emplace(key, texture);
    keepDecoded(key, *texture);
    return texture;
}

void TextureCache::keepDecoded(const std::string& key, const Texture2D& texture) {
    const std::string& writable = FileUtils::getInstance()->getWritablePath();
    const std::size_t bytes = texture.getPixels().size();
    // Files under the writable path are not kept, so one that is rewritten there is read afresh
    // after its texture is removed.
    if ((!writable.empty() && key.starts_with(writable)) || bytes > _decodedBytesLimit)
        return;
    // An older entry under this key goes first, or its bytes would stay in the sum after it is
    // overwritten below.
    forgetDecoded(key);
    // The pictures used longest ago go first.
    while (_decodedBytes + bytes > _decodedBytesLimit && !_decoded.empty()) {
        // With a limit of 100 and 90 bytes held, a new picture of 30 drives entries out until 70
        // or fewer remain.
        const auto oldest = std::min_element(
            _decoded.begin(), _decoded.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        // The argument refers to the key inside the entry being erased; that works because
        // forgetDecoded uses it for the lookup and not after the erase.
        forgetDecoded(oldest->first);
    }
    _decoded[key] = {texture.sharedPixels(), texture.getPixelsWide(), texture.getPixelsHigh(), ++_uses};
    _decodedBytes += bytes;
}

void TextureCache::setDecodedBytesLimit(std::size_t bytes) {
    _decodedBytesLimit = bytes;
    if (bytes < _decodedBytes) {
        // A limit below what is held empties the whole store, not just the oldest entries. Live
        // textures keep their pixels through their own share.
        _decoded.clear();
        _decodedBytes = 0;
    }
}

void TextureCache::forgetDecoded(const std::string& key) {
    if (auto kept = _decoded.find(key); kept != _decoded.end()) {
        _decodedBytes -= kept->second.rgba->size();
        _decoded.erase(kept);
    }
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    if (auto found = _textures.find(key); found != _textures.end())
        return found->second.get();
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture)
        return nullptr;
    _textures.emplace(key, texture);
    return texture;
}

// Moves the pixels out of the image, where addImage leaves the image's own in place. If the key is
// already taken, the cached texture is returned and the image is left untouched.
Texture2D* TextureCache::adoptImage(Image& image, const std::string& key) {
    if (auto found = _textures.find(key); found != _textures.end())
        return found->second.get();
    const int width = image.getWidth(), height = image.getHeight();
    Texture2D* texture = Texture2D::createWithPixels(
        std::make_shared<const std::vector<std::uint8_t>>(image.takePixels()), width, height);
    if (!texture)
        return nullptr;
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = _textures.find(key);
    if (found == _textures.end())
        found = _textures.find(keyFor(key));
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (_textures.erase(key) == 0)
        _textures.erase(keyFor(key));
    forgetDecoded(key);
    forgetDecoded(keyFor(key));
    _reportedMissing.erase(key);
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 means that the cache holds the last reference. The decoded pixels stay in their
    // store.
    std::erase_if(_textures, [](const auto& item) { return item.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    _textures.clear();
    _decoded.clear();
    _decodedBytes = 0;
}

}  // namespace engine
