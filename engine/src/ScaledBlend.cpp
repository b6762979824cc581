#include "ScaledBlend.h"

namespace engine {
namespace {

// x / 255 rounded down, for x up to 255 * 255, without a division.
inline std::uint32_t div255(std::uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Straight alpha over the frame, as SDL blends: the source is premultiplied first, every step
// rounded down.
inline std::uint32_t over(std::uint32_t source, std::uint32_t frame, std::uint32_t alpha) {
    std::uint32_t a = source >> 24;
    if (alpha != 255)
        a = div255(a * alpha);
    if (a == 0)
        return frame;
    if (a == 255)
        return source;
    const std::uint32_t keep = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = div255(((source >> shift) & 0xff) * a);
        const std::uint32_t d = (frame >> shift) & 0xff;
        out |= (s + div255(keep * d)) << shift;
    }
    return out | ((a + div255(keep * (frame >> 24))) << 24);
}

}  // namespace

void blendScaled(const SDL_Surface& picture, const SDL_Rect& from, SDL_Surface& onto, const SDL_Rect& to,
                 std::uint8_t alpha) {
    // Source steps in 16.16 fixed point, sampled at the middle of each frame pixel, as SDL's
    // stretching loops take them.
    const std::uint32_t stepX = (static_cast<std::uint32_t>(from.w) << 16) / static_cast<std::uint32_t>(to.w);
    const std::uint32_t stepY = (static_cast<std::uint32_t>(from.h) << 16) / static_cast<std::uint32_t>(to.h);
    const auto* sourceBase = static_cast<const std::uint8_t*>(picture.pixels);
    auto* frameBase = static_cast<std::uint8_t*>(onto.pixels);
    std::uint32_t posY = stepY / 2;
    for (int y = 0; y < to.h; ++y, posY += stepY) {
        const auto* sourceRow = reinterpret_cast<const std::uint32_t*>(
                                    sourceBase + static_cast<std::ptrdiff_t>(from.y + (posY >> 16)) * picture.pitch) +
                                from.x;
        auto* frameRow =
            reinterpret_cast<std::uint32_t*>(frameBase + static_cast<std::ptrdiff_t>(to.y + y) * onto.pitch) + to.x;
        std::uint32_t posX = stepX / 2;
        for (int x = 0; x < to.w; ++x, posX += stepX)
            frameRow[x] = over(sourceRow[posX >> 16], frameRow[x], alpha);
    }
}

}  // namespace engine
