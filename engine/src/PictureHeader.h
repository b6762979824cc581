#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

// The pixel size that a PNG or JPEG file declares in its header, read before any decoding: the
// decoders allocate the whole picture from it, so a small damaged or hostile file could otherwise
// claim gigabytes.
struct PictureHeader {
    static constexpr long kMaxSide = 8192;
    static constexpr long kMaxPixels = 1 << 24;

    long width = 0;
    long height = 0;

    // Nothing when the bytes hold no PNG header or no JPEG frame header.
    static std::optional<PictureHeader> read(const std::uint8_t* data, std::size_t size);

    bool isDecodable() const {
        return width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
    }
};

}  // namespace engine
