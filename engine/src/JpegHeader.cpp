#include "JpegHeader.h"

namespace engine {
namespace {

long bigEndian16(const std::uint8_t* bytes) {
    return bytes[0] << 8 | bytes[1];
}

bool isFrameMarker(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<JpegHeader> JpegHeader::read(const std::uint8_t* data, std::size_t size) {
    // Segments follow the start-of-image marker: 0xFF, the marker, a two-byte length counting
    // itself. A frame header holds the precision, then height and width.
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // markers without a segment
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA || at + 4 > size)
            return std::nullopt;
        const long length = bigEndian16(data + at + 2);
        if (isFrameMarker(marker)) {
            if (length < 7 || at + 9 > size)
                return std::nullopt;
            return JpegHeader{bigEndian16(data + at + 7), bigEndian16(data + at + 5)};
        }
        at += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

}  // namespace engine
