#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

// Textures by key: the resolved path of the file they came from, or the key the caller gave.
//
// The cache holds one reference to each texture. "Remove unused" drops the textures nothing else
// holds; "remove all" empties the cache while the sprites that use a texture keep it. Removing a
// key makes the next load of that file read it again.
//
// Where memory does not count as on a phone (a simulation playing months), the pictures of the
// read-only assets can be kept decoded after their textures went unused (a scene change drops
// those, and the next scene would decode the same files again), within a bound on their bytes;
// files of the writable folder, which the game writes, are always read afresh.
class TextureCache {
public:
    static TextureCache* getInstance();

    // Loads through FileUtils::getDataFromFile on a miss; null when the file is missing or not a
    // picture (logged once per name).
    Texture2D* addImage(const std::string& filename);
    Texture2D* addImage(const Image* image, const std::string& key);
    // The same without a copy: the image's pixels become the texture's, and the image is left empty.
    Texture2D* adoptImage(Image& image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    // 0, the default, keeps no decoded picture; a lower bound than before drops what is kept.
    void setDecodedBytesLimit(std::size_t bytes);

private:
    // The pixels of a texture that went unused, shared with nothing else once it is gone.
    struct Decoded {
        std::shared_ptr<const std::vector<std::uint8_t>> rgba;
        int width = 0;
        int height = 0;
        unsigned long lastUse = 0;
    };

    TextureCache() = default;
    std::string keyFor(const std::string& name) const;
    void keepDecoded(const std::string& key, const Texture2D& texture);
    void forgetDecoded(const std::string& key);

    std::map<std::string, RefPtr<Texture2D>> _textures;
    std::map<std::string, Decoded> _decoded;
    std::size_t _decodedBytes = 0;
    std::size_t _decodedBytesLimit = 0;
    unsigned long _uses = 0;
    std::set<std::string> _reportedMissing;
};

}  // namespace engine
