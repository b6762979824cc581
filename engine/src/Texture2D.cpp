/*
 * Builds textures from RGBA bytes, four to a pixel, which stay in memory behind a shared pointer
 * to const data, so that several textures and a cache can hold one buffer. A picture of a single
 * colour can be stored as one row with a pitch of 0. The static creators return autoreleased
 * textures, or null after logging an error when the pixels do not fit the size.
 */
#include "engine/Texture2D.h"

#include <algorithm>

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
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // One row of bytes for a taller picture is the short form: at 2 by 3, 8 bytes give pitch 0 and
    // the full 24 bytes give pitch 8.
    const bool oneRow = rgba && height > 1 && rgba->size() == rowBytes;
    if (!rgba || rgba->empty() || (!oneRow && rgba->size() != rowBytes * height)) {
        logError("Texture2D: no picture to make a texture from");
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->_pixels = std::move(rgba);
    texture->_width = width;
    texture->_height = height;
    texture->_pitch = oneRow ? 0 : width * 4;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createCompact(std::vector<std::uint8_t> rgba, int width, int height) {
    // A negative width counts as 0 here, so the cast cannot wrap to a huge size.
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(width, 0)) * 4;
    bool oneColour = width > 0 && height > 1 && rgba.size() == rowBytes * height;
    // Each byte is compared with the same channel of the first pixel, byte 6 with byte 2 for
    // instance, up to the first difference.
    for (std::size_t i = 4; oneColour && i < rgba.size(); ++i)
        oneColour = rgba[i] == rgba[i % 4];
    if (oneColour)
        rgba.resize(rowBytes);
    return createWithPixels(std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba)), width,
                            height);
}

bool Texture2D::initWithImage(const Image* image) {
    if (!image || image->isEmpty()) {
        logError("Texture2D: no picture to make a texture from");
        return false;
    }
    _pixels = std::make_shared<const std::vector<std::uint8_t>>(image->getPixels());
    _width = image->getWidth();
    _height = image->getHeight();
    _pitch = _width * 4;
    return true;
}

}  // namespace engine
