#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

// Textures by key: the resolved path of the file they came from, or the key the caller gave.
//
// The cache holds one reference to each texture. "Remove unused" drops the textures nothing else
// holds; "remove all" empties the cache while the sprites that use a texture keep it. Removing a
// key makes the next load of that file read it again.
class TextureCache {
public:
    static TextureCache* getInstance();

    // Loads through FileUtils::getDataFromFile on a miss; null when the file is missing or not a
    // picture (logged once per name).
    Texture2D* addImage(const std::string& filename);
    Texture2D* addImage(const Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::map<std::string, RefPtr<Texture2D>> _textures;
    std::set<std::string> _reportedMissing;
};

}  // namespace engine
