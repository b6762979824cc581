#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace engine {

// Pixels ready to draw. A texture keeps its own copy, so the image it came from may go. A picture
// of one colour all over keeps a single row, read again for every row (a pitch of 0).
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(const Image* image);
    // Shares pixels another texture holds, without a copy.
    static Texture2D* createWithPixels(std::shared_ptr<const std::vector<std::uint8_t>> rgba, int width,
                                       int height);
    // The same, keeping one row when every pixel has the colour of the first.
    static Texture2D* createCompact(std::vector<std::uint8_t> rgba, int width, int height);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    const std::vector<std::uint8_t>& getPixels() const { return *_pixels; }
    // Bytes from one row of getPixels to the next: 0 for a picture of one colour.
    int getPitch() const { return _pitch; }
    const std::shared_ptr<const std::vector<std::uint8_t>>& sharedPixels() const { return _pixels; }
    // False for an empty image; the texture then stays as it was.
    bool initWithImage(const Image* image);

private:
    std::shared_ptr<const std::vector<std::uint8_t>> _pixels;
    int _width = 0;
    int _height = 0;
    int _pitch = 0;
};

}  // namespace engine
