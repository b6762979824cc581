/*
 * Keeps sprite frames by name and fills itself from sheets, property lists that cut one texture
 * into named rectangles. Both file loaders end in addSheet, which reads the list, gets the texture
 * from TextureCache and stores a frame for each usable entry. It also notes the names under the
 * sheet's path, and removing a sheet works from that note, so the same path must be given for
 * both.
 */
#include "engine/SpriteFrameCache.h"

#include <cstdio>
#include <memory>

#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/PropertyList.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

bool parseFrameRect(const std::string& text, Rect& rect) {
    float x, y, w, h;
    char tail;
    // The outer closing brace is read through %c because sscanf doesn't tell whether literal text
    // after the last conversion matched. "{{2,3},{40,50}}" gives five conversions, while leaving
    // off the last brace gives four and is refused.
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } %c", &x, &y, &w, &h, &tail) != 5 ||
        tail != '}')
        return false;
    rect = Rect(x, y, w, h);
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash stays on, so "ui/main.plist" gives "ui/" and a texture name can be appended
    // directly.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static std::unique_ptr<SpriteFrameCache> instance;
    if (!instance) {
        instance.reset(new SpriteFrameCache());
        ProcessState::onReset([] { instance.reset(); });
    }
    return instance.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame)
        _frames[name] = frame;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSheet(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addSheet(plist, &textureFile);
}

bool SpriteFrameCache::addSheet(const std::string& plist, const std::string* textureFile) {
    const PropertyList sheet = PropertyList::load(plist);
    if (sheet.isNull())
        return false;
    const PropertyList& frames = sheet["frames"];
    if (!frames.isDictionary()) {
        logError("SpriteFrameCache: %s has no frames", plist.c_str());
        return false;
    }
    const std::string textureName =
        textureFile ? *textureFile : folderOf(plist) + sheet["metadata"]["textureFileName"].asString();
    Texture2D* texture = TextureCache::getInstance()->addImage(textureName);
    if (!texture) {
        logError("SpriteFrameCache: the texture %s of %s cannot be loaded", textureName.c_str(),
                 plist.c_str());
        return false;
    }
    auto& names = _framesOfSheet[plist];
    for (const auto& [name, entry] : frames.asDictionary()) {
        Rect rect;
        if (!parseFrameRect(entry["frame"].asString(), rect)) {
            logError("SpriteFrameCache: frame %s of %s has no usable rectangle", name.c_str(), plist.c_str());
            // One bad entry costs only that frame; the sheet still loads and the result is still
            // true.
            continue;
        }
        if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect)) {
            _frames[name] = frame;
            names.insert(name);
        }
    }
    return true;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = _framesOfSheet.find(plist);
    if (sheet == _framesOfSheet.end())
        return;
    // A name that removeUnusedSpriteFrames has already dropped does no harm, since erasing an
    // absent key does nothing.
    for (const auto& name : sheet->second)
        _frames.erase(name);
    _framesOfSheet.erase(sheet);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 means that the cache holds the only reference.
    std::erase_if(_frames, [](const auto& item) { return item.second->getReferenceCount() == 1; });
}

}  // namespace engine
