#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace engine {

// Sprite frames by name, with the same reference rules as the texture cache.
//
// A sprite sheet is a property list: a "frames" dictionary from frame name to a dictionary whose
// "frame" is "{{x,y},{w,h}}" in texture pixels, and "metadata"/"textureFileName" naming the
// texture beside the sheet. Callers may name the texture file themselves instead.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // False (with a log line) when the sheet or its texture cannot be read; frames already in the
    // cache are kept.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    bool addSheet(const std::string& plist, const std::string* textureFile);

    std::map<std::string, RefPtr<SpriteFrame>> _frames;
    std::map<std::string, std::set<std::string>> _framesOfSheet;
};

}  // namespace engine
