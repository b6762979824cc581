#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

// Decoded pixels: RGBA, 8 bits a channel, rows from the top.
class Image : public Ref {
public:
    static Image* create() { return createAutoreleased<Image>(); }
    bool init() { return true; }

    // PNG or JPEG bytes; false (with a log line) for anything else or a damaged file.
    bool initWithImageData(const std::uint8_t* data, std::size_t size);
    // Read through FileUtils::getDataFromFile, so packaged files come back unscrambled.
    bool initWithImageFile(const std::string& filename);
    bool initWithRawData(std::vector<std::uint8_t> rgba, int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isEmpty() const { return _pixels.empty(); }
    const std::vector<std::uint8_t>& getPixels() const { return _pixels; }
    // Hands the pixels over without a copy; the image is left empty.
    std::vector<std::uint8_t> takePixels();
    Color4B getPixel(int x, int y) const;  // (0, 0) is the top-left pixel

    // The format follows the extension: ".jpg"/".jpeg" write JPEG, anything else PNG. The file is
    // written beside the target and renamed, so a reader never sees half a picture.
    bool saveToFile(const std::string& path) const;

private:
    bool initWithPngData(const std::uint8_t* data, std::size_t size);

    std::vector<std::uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
