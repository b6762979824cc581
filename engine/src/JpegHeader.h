#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

// The pixel size that a JPEG file declares in its frame header, read before any decoding: the
// decoder allocates the whole picture from it, so a few damaged or hostile bytes could otherwise
// claim gigabytes.
struct JpegHeader {
    long width = 0;
    long height = 0;

    // Nothing when no frame header comes before the image data.
    static std::optional<JpegHeader> read(const std::uint8_t* data, std::size_t size);
};

}  // namespace engine
