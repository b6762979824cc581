// Any picture file, however hostile, is decoded without a crash, and a decoded picture has as many
// pixels as its size says.
#include <engine/AutoreleasePool.h>
#include <engine/Image.h>

#include <cstdint>
#include <cstdlib>

#include "QuietLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    engine::Image* image = engine::Image::create();
    if (image->initWithImageData(data, size)) {
        const auto pixels = static_cast<size_t>(image->getWidth()) * static_cast<size_t>(image->getHeight());
        if (image->getWidth() <= 0 || image->getHeight() <= 0 || image->getPixels().size() != pixels * 4)
            std::abort();
        image->getPixel(image->getWidth() - 1, image->getHeight() - 1);
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
