/*
 * Builds pictures from textures and sprite frames, either given directly or looked up by name in a
 * cache. The lookups pass their result to the pointer-based builders, which return an unloaded
 * picture for null.
 */
#include "engine/Picture.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

Picture Picture::fromFile(const std::string& imageFile) {
    Picture picture = fromTexture(TextureCache::getInstance()->addImage(imageFile));
    // The name is set even when no texture came back, because the renderer labels its substitute
    // box with it.
    picture._name = imageFile;
    return picture;
}

Picture Picture::fromFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame)
        logError("Picture: no sprite frame named %s", frameName.c_str());
    Picture picture = fromFrame(frame);
    // A missing frame still yields a named picture, just without texture or rectangle.
    picture._name = frameName;
    return picture;
}

Picture Picture::fromTexture(Texture2D* texture) {
    Picture picture;
    if (texture) {
        picture._texture = texture;
        picture._rect = Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    }
    return picture;
}

Picture Picture::fromFrame(SpriteFrame* frame) {
    Picture picture;
    if (frame) {
        picture._frame = frame;
        picture._texture = frame->getTexture();
        picture._rect = frame->getRect();
    }
    return picture;
}

}  // namespace engine
