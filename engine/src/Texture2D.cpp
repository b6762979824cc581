#include "engine/Texture2D.h"

#include "engine/Log.h"

namespace engine {

Texture2D* Texture2D::createWithImage(const Image* image) {
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithPixels(std::shared_ptr<const std::vector<std::uint8_t>> rgba, int width,
                                       int height) {
    if (!rgba || rgba->empty() || rgba->size() != static_cast<std::size_t>(width) * height * 4) {
        logError("Texture2D: no picture to make a texture from");
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->_pixels = std::move(rgba);
    texture->_width = width;
    texture->_height = height;
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithImage(const Image* image) {
    if (!image || image->isEmpty()) {
        logError("Texture2D: no picture to make a texture from");
        return false;
    }
    _pixels = std::make_shared<const std::vector<std::uint8_t>>(image->getPixels());
    _width = image->getWidth();
    _height = image->getHeight();
    return true;
}

}  // namespace engine
