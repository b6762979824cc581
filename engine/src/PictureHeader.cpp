#include "PictureHeader.h"

#include <cstring>

namespace engine {
namespace {

long bigEndian(const std::uint8_t* bytes, int count) {
    long value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

std::optional<PictureHeader> readPng(const std::uint8_t* data, std::size_t size) {
    // The signature, then the image header chunk, which must come first: length, "IHDR", width, height.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return PictureHeader{bigEndian(data + 16, 4), bigEndian(data + 20, 4)};
}

bool isFrameMarker(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> readJpeg(const std::uint8_t* data, std::size_t size) {
    // Segments follow the start-of-image marker: 0xFF, the marker, a two-byte length counting
    // itself. A frame header holds the precision, then height and width.
    std::size_t at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA || at + 4 > size)
            return std::nullopt;  // the image data or its end came before any frame header
        const long length = bigEndian(data + at + 2, 2);
        if (isFrameMarker(marker)) {
            if (length < 7 || at + 9 > size)
                return std::nullopt;
            return PictureHeader{bigEndian(data + at + 7, 2), bigEndian(data + at + 5, 2)};
        }
        at += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> PictureHeader::read(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return readPng(data, size);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return readJpeg(data, size);
    return std::nullopt;
}

}  // namespace engine
