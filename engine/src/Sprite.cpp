#include "engine/Sprite.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& imageFile) {
    Sprite* sprite = create();
    sprite->setTexture(imageFile);
    return sprite;
}

}  // namespace engine
