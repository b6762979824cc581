#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace engine {

// Pixels ready to draw. A texture keeps its own copy, so the image it came from may go.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(const Image* image);
    // Shares pixels another texture holds, without a copy.
    static Texture2D* createWithPixels(std::shared_ptr<const std::vector<std::uint8_t>> rgba, int width,
                                       int height);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    const std::vector<std::uint8_t>& getPixels() const { return *_pixels; }
    const std::shared_ptr<const std::vector<std::uint8_t>>& sharedPixels() const { return _pixels; }
    // False for an empty image; the texture then stays as it was.
    bool initWithImage(const Image* image);

private:
    std::shared_ptr<const std::vector<std::uint8_t>> _pixels;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
