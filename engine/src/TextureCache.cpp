#include "engine/TextureCache.h"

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

    RefPtr<Image> image(Image::create());
    Data data = FileUtils::getInstance()->getDataFromFile(filename);
    const bool decoded = !data.isNull() && image->initWithImageData(data.getBytes(), data.getSize());
    if (!decoded) {
        if (_reportedMissing.insert(filename).second)
            logError("TextureCache: cannot load the image %s; it draws as a placeholder", filename.c_str());
        return nullptr;
    }
    return addImage(image.get(), key);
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

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = _textures.find(key);
    if (found == _textures.end())
        found = _textures.find(keyFor(key));
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (_textures.erase(key) == 0)
        _textures.erase(keyFor(key));
    _reportedMissing.erase(key);
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(_textures, [](const auto& item) { return item.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    _textures.clear();
}

}  // namespace engine
