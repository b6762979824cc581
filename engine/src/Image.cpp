/*
 * Turns PNG or JPEG bytes into tightly packed RGBA pixels, four bytes each, and writes such pixels
 * back to a file. Loading tells the format from the bytes, not the file name, and checks the
 * declared size before decoding. PNG goes through libpng and JPEG through SDL_image; both end in
 * initWithRawData, which alone stores a new picture. A load that fails is logged and returns
 * false, leaving the previous picture in place.
 */
#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "JpegHeader.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kJpegQuality = 90;
// The largest texture side of the phones the game runs on, and a picture of 64 MB; a header claiming
// more is refused before its pixels are allocated.
constexpr png_uint_32 kMaxSide = 16384;
// 16,777,216 pixels at four bytes each: 16384x1024 just fits, 16384x1025 does not.
constexpr std::uint64_t kMaxPixels = 1 << 24;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The extension must be given in lower case, as only the path's letters are lowered: "A.JPG"
// matches ".jpg". The cast matters because tolower is undefined for negative char values.
bool hasExtension(const std::string& path, const char* extension) {
    const size_t length = std::strlen(extension);
    if (path.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(path[path.size() - length + i])) != extension[i])
            return false;
    }
    return true;
}

// The sides are tested before the product, which therefore cannot overflow. Zero passes here and
// is refused by initWithRawData.
bool isAllocatable(std::uint64_t width, std::uint64_t height) {
    return width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// Data shorter than the 8-byte signature is compared as far as it goes, so a truncated signature
// counts as PNG and then fails in libpng.
bool isPng(const std::uint8_t* data, std::size_t size) {
    return png_sig_cmp(data, 0, std::min<std::size_t>(size, 8)) == 0;
}

}  // namespace

bool Image::initWithImageData(const std::uint8_t* data, std::size_t size) {
    // SDL takes the length as an int, hence the upper limit.
    if (!data || size == 0 || size > INT_MAX) {
        logError("Image: no bytes to decode");
        return false;
    }
    if (isPng(data, size))
        return initWithPngData(data, size);
    // The stream reads the caller's bytes in place. Each early return must close it, until
    // IMG_LoadTyped_RW takes it over: its argument 1 closes the stream even when decoding fails.
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!IMG_isJPG(stream)) {
        SDL_RWclose(stream);
        logError("Image: the data is neither PNG nor JPEG");
        return false;
    }
    const std::optional<JpegHeader> header = JpegHeader::read(data, size);
    if (!header || !isAllocatable(header->width, header->height)) {
        SDL_RWclose(stream);
        if (header)
            logError("Image: a JPEG of %ldx%ld is larger than %u on a side or %llu pixels", header->width,
                     header->height, kMaxSide, static_cast<unsigned long long>(kMaxPixels));
        else
            logError("Image: the JPEG data has no frame header");
        return false;
    }
    SurfacePtr decoded(IMG_LoadTyped_RW(stream, 1, "JPG"));
    if (!decoded) {
        logError("Image: cannot decode the JPG data: %s", IMG_GetError());
        return false;
    }
    // RGBA32 means the byte order R, G, B, A in memory on any processor, which getPixel relies on.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        logError("Image: cannot convert the picture: %s", SDL_GetError());
        return false;
    }
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because a surface may pad its rows: at width 3 a row holds 12 bytes of
    // pixels, but pitch can be larger.
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(pixels.data() + static_cast<size_t>(row) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    return initWithRawData(std::move(pixels), rgba->w, rgba->h);
}

// Through libpng's reader from memory, which fails a read past the end of the data. SDL_image's read
// callback drops the result of a short read and leaves the buffer as it was, so a chunk whose
// length points past the end had libpng read the same stale chunk header for ever.
bool Image::initWithPngData(const std::uint8_t* data, std::size_t size) {
    png_image png{};
    // libpng refuses the read unless the version is set first.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        logError("Image: cannot decode the PNG data: %s", png.message);
        return false;
    }
    if (!isAllocatable(png.width, png.height)) {
        logError("Image: a PNG of %ux%u is larger than %u on a side or %llu pixels", png.width, png.height,
                 kMaxSide, static_cast<unsigned long long>(kMaxPixels));
        // Needed only on this path: libpng frees its own state when either read call fails and
        // when the second one finishes.
        png_image_free(&png);
        return false;
    }
    // Makes libpng convert palette, grey and 16-bit pictures to 8-bit RGBA. It must precede the
    // allocation, since PNG_IMAGE_SIZE depends on it: 100x50 needs 20,000 bytes.
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        logError("Image: cannot decode the PNG data: %s", png.message);
        return false;
    }
    return initWithRawData(std::move(pixels), static_cast<int>(png.width), static_cast<int>(png.height));
}

bool Image::initWithImageFile(const std::string& filename) {
    Data data = FileUtils::getInstance()->getDataFromFile(filename);
    if (data.isNull()) {
        logError("Image: cannot read %s", filename.c_str());
        return false;
    }
    if (!initWithImageData(data.getBytes(), data.getSize())) {
        logError("Image: %s is not a usable picture", filename.c_str());
        return false;
    }
    return true;
}

// Hands the buffer over without a copy. With the size at zero, getPixel treats every position as
// outside and does not touch the buffer that has gone.
std::vector<std::uint8_t> Image::takePixels() {
    _width = 0;
    _height = 0;
    return std::move(_pixels);
}

bool Image::initWithRawData(std::vector<std::uint8_t> rgba, int width, int height) {
    // The buffer must match exactly: 2x3 needs 24 bytes. The cast makes the product size_t, so it
    // does not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        logError("Image: raw data of %zu bytes does not fit %dx%d", rgba.size(), width, height);
        return false;
    }
    _pixels = std::move(rgba);
    _width = width;
    _height = height;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return {0, 0, 0, 0};
    // At width 3, pixel (1, 2) starts at byte (2 * 3 + 1) * 4 = 28.
    const std::uint8_t* p = _pixels.data() + (static_cast<size_t>(y) * _width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Image::saveToFile(const std::string& path) const {
    if (isEmpty()) {
        logError("Image: nothing to save to %s", path.c_str());
        return false;
    }
    // The surface borrows the pixels, and freeing it leaves them alone, so _pixels must stay
    // unchanged until the save is over.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(_pixels.data()), _width,
                                                          _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        logError("Image: cannot wrap the pixels: %s", SDL_GetError());
        return false;
    }
    // Written beside the target and then renamed, so a failed write leaves an existing picture at
    // path intact. The format is chosen from path, since the temporary name ends in ".part".
    const std::string temporary = path + ".part";
    const bool jpeg = hasExtension(path, ".jpg") || hasExtension(path, ".jpeg");
    const int status = jpeg ? IMG_SaveJPG(surface.get(), temporary.c_str(), kJpegQuality)
                            : IMG_SavePNG(surface.get(), temporary.c_str());
    if (status != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        logError("Image: cannot write %s: %s", path.c_str(), IMG_GetError());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
