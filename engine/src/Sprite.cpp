/*
 * Makes sprites from an image file, a texture or a sprite frame: each factory starts from the
 * plain autoreleased sprite and passes its source to a setter.
 */
#include "engine/Sprite.h"

namespace engine {

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& imageFile) {
    Sprite* sprite = create();
    sprite->setTexture(imageFile);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frameName);
    return sprite;
}

void Sprite::show(Picture picture) {
    _picture = std::move(picture);
    // A picture that isn't loaded is still stored, but the node then keeps its previous content
    // size.
    if (_picture.isLoaded())
        setContentSize(_picture.getSize());
}

}  // namespace engine
