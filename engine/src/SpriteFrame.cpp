/*
 * Makes a frame out of a texture and a rectangle within it, refusing a rectangle that is empty or
 * reaches outside the texture.
 */
#include "engine/SpriteFrame.h"

#include "engine/Log.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        logError("SpriteFrame: no texture");
        return nullptr;
    }
    const Rect bounds(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    // Both corners must be inside: in a 100x50 texture a rectangle at (90,0) and 20 wide ends at x
    // 110 and is refused.
    if (rect.size.width <= 0 || rect.size.height <= 0 || !bounds.containsPoint(rect.origin) ||
        !bounds.containsPoint(Vec2(rect.getMaxX(), rect.getMaxY()))) {
        logError("SpriteFrame: the rectangle lies outside its %dx%d texture", texture->getPixelsWide(),
                 texture->getPixelsHigh());
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->autorelease();
    return frame;
}

}  // namespace engine
