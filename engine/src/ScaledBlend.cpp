/*
 * Scales a 32-bit picture by nearest pixel and blends it onto another surface. Sampling works out
 * once which source column each target pixel takes and copies out a row at a time, and blendRow
 * lays such a row over the frame, with SSE2 where it is there and over() for the rest. Both paths
 * use the same rounding, so a pixel comes out alike whichever handles it. Callers either keep a
 * sampled picture and blend it repeatedly, or do both at once through a single row buffer.
 */
#include "ScaledBlend.h"

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// x / 255 rounded down, for x up to 255 * 255, without a division.
inline std::uint32_t div255(std::uint32_t x) {
    // 65025 gives (65025 + 1 + 254) >> 8 = 255, and 254 gives 255 >> 8 = 0.
    return (x + 1 + (x >> 8)) >> 8;
}

// Straight alpha over the frame, as SDL blends: the source is premultiplied first, every step
// rounded down.
inline std::uint32_t over(std::uint32_t source, std::uint32_t frame, std::uint32_t alpha) {
    // Alpha sits in the top byte of the pixel.
    std::uint32_t a = source >> 24;
    if (alpha != 255)
        a = div255(a * alpha);
    if (a == 0)
        return frame;
    // Reached only by an opaque pixel with no fade, so the source can be stored unchanged.
    if (a == 255)
        return source;
    // Source and frame share out 255 between them, so no channel can overflow into its neighbour.
    // A source of 200 at a = 128 over a frame of 100 gives 100 + 49 = 149.
    const std::uint32_t keep = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = div255(((source >> shift) & 0xff) * a);
        const std::uint32_t d = (frame >> shift) & 0xff;
        out |= (s + div255(keep * d)) << shift;
    }
    return out | ((a + div255(keep * (frame >> 24))) << 24);
}

#if defined(__SSE2__)
// Eight values at once. The largest sum is 65280, which still fits an unsigned 16-bit lane, and
// the logical shift keeps the top bit from being read as a sign.
inline __m128i div255(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels widened to 16 bits a channel: the same sums as over(). The alpha lane takes the
// source as 255, so that it comes out as a plus what shows of the frame's alpha.
inline __m128i overWide(__m128i source, __m128i frame, __m128i alpha) {
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    // Copies each pixel's alpha, its fourth lane, into all four of its lanes.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xff), 0xff);
    a = div255(_mm_mullo_epi16(a, alpha));
    const __m128i keep = _mm_sub_epi16(full, a);
    const __m128i shown = div255(_mm_mullo_epi16(_mm_or_si128(source, alphaLane), a));
    return _mm_add_epi16(shown, div255(_mm_mullo_epi16(frame, keep)));
}
#endif

void blendRow(const std::uint32_t* source, std::uint32_t* frame, int width, std::uint32_t alpha) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time; wholly clear or wholly opaque fours, common in sprites, cost little.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i wideAlpha = _mm_set1_epi16(static_cast<short>(alpha));
    // The vector loop stops at the last whole four and leaves up to three pixels to the loop at
    // the end: a width of 10 takes eight here and two there. Without SSE2 that loop does the whole
    // row.
    for (; x + 4 <= width; x += 4) {
        // Unaligned loads, because a target may start at any column of the frame.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i sourceAlpha = _mm_and_si128(s, alphaBits);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sourceAlpha, zero)) == 0xffff)
            continue;
        auto* to = reinterpret_cast<__m128i*>(frame + x);
        // With a fade, even opaque pixels have to be blended, hence the test of alpha first.
        if (alpha == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(sourceAlpha, alphaBits)) == 0xffff) {
            _mm_storeu_si128(to, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(to);
        const __m128i low = overWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), wideAlpha);
        const __m128i high = overWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), wideAlpha);
        // The sums stay within 255, so packing only narrows them and doesn't saturate. Low and
        // high halves go back in the order they were unpacked.
        _mm_storeu_si128(to, _mm_packus_epi16(low, high));
    }
#endif
    for (; x < width; ++x)
        frame[x] = over(source[x], frame[x], alpha);
}

// Source steps in 16.16 fixed point, sampled at the middle of each frame pixel, as SDL's stretching
// loops take them.
class Sampling {
public:
    // Width and height must be above zero, since both are divided by.
    Sampling(const SDL_Surface& picture, const SDL_Rect& from, int width, int height)
        : _base(static_cast<const std::uint8_t*>(picture.pixels)),
          _pitch(picture.pitch),
          _top(from.y),
          _stepY((static_cast<std::uint32_t>(from.h) << 16) / static_cast<std::uint32_t>(height)),
          _columns(static_cast<std::size_t>(width)) {
        const std::uint32_t stepX =
            (static_cast<std::uint32_t>(from.w) << 16) / static_cast<std::uint32_t>(width);
        // Starting half a step in samples pixel centres. Four columns drawn in two give a step of
        // 2.0 and a start of 1.0, so columns 1 and 3 are taken; two columns drawn in four give 0,
        // 0, 1, 1.
        std::uint32_t position = stepX / 2;
        for (int& column : _columns) {
            column = from.x + static_cast<int>(position >> 16);
            position += stepX;
        }
    }
    // Writes as many pixels as the target is wide. The pitch counts bytes, so the row is found on
    // the byte pointer before it is read as pixels.
    void row(int y, std::uint32_t* out) const {
        const auto* source = reinterpret_cast<const std::uint32_t*>(
            _base +
            static_cast<std::ptrdiff_t>(_top + static_cast<int>((_stepY / 2 + y * _stepY) >> 16)) * _pitch);
        for (std::size_t x = 0; x < _columns.size(); ++x)
            out[x] = source[_columns[x]];
    }

private:
    // Borrowed from the picture, whose pixels must stay in place while this is in use.
    const std::uint8_t* _base;
    int _pitch;
    int _top;
    std::uint32_t _stepY;
    std::vector<int> _columns;
};

// The row offset is in bytes and to.x in pixels, so to.x is added only after the cast.
std::uint32_t* frameRow(SDL_Surface& onto, const SDL_Rect& to, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(onto.pixels) +
                                            static_cast<std::ptrdiff_t>(to.y + y) * onto.pitch) +
           to.x;
}

}  // namespace

// out needs room for width * height pixels; the rows follow each other without padding.
void sampleScaled(const SDL_Surface& picture, const SDL_Rect& from, int width, int height,
                  std::uint32_t* out) {
    const Sampling sampling(picture, from, width, height);
    for (int y = 0; y < height; ++y)
        sampling.row(y, out + static_cast<std::ptrdiff_t>(y) * width);
}

// pixels must have been sampled at exactly to.w by to.h, because to.w is also the step from one
// row to the next.
void blendSampled(const std::uint32_t* pixels, SDL_Surface& onto, const SDL_Rect& to, std::uint8_t alpha) {
    for (int y = 0; y < to.h; ++y)
        blendRow(pixels + static_cast<std::ptrdiff_t>(y) * to.w, frameRow(onto, to, y), to.w, alpha);
}

void blendScaled(const SDL_Surface& picture, const SDL_Rect& from, SDL_Surface& onto, const SDL_Rect& to,
                 std::uint8_t alpha) {
    const Sampling sampling(picture, from, to.w, to.h);
    // One row is enough, as each is blended before the next is sampled.
    std::vector<std::uint32_t> sampled(static_cast<std::size_t>(to.w));
    for (int y = 0; y < to.h; ++y) {
        sampling.row(y, sampled.data());
        blendRow(sampled.data(), frameRow(onto, to, y), to.w, alpha);
    }
}

}  // namespace engine
