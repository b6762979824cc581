/*
 * Blends random pictures with SDL and with the engine's own code and demands identical bytes. One
 * route scales and blends in a single call, blendScaled; the other first takes samples at the
 * target size with sampleScaled and blends them later with blendSampled. All three targets start
 * with the same pixels.
 */
#include "ScaledBlend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

struct Picture {
    std::vector<std::uint32_t> pixels;
    SDL_Surface* surface = nullptr;
    Picture(int w, int h, std::mt19937& random) : pixels(static_cast<std::size_t>(w) * h) {
        // Opaque, clear and partly clear pixels in about equal parts, as sprites have.
        for (auto& pixel : pixels) {
            const std::uint32_t colour = random() & 0xffffff;
            const std::uint32_t kind = random() % 3;
            // The alpha goes into the top byte, which is where RGBA32 has it on a little-endian
            // machine.
            const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xff;
            pixel = colour | (a << 24);
        }
        // The surface uses the vector's memory without copying it. The vector must therefore
        // outlive the surface and keep its buffer, which is also why a Picture cannot be copied.
        surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    }
    ~Picture() { SDL_FreeSurface(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

struct Case {
    int sourceW, sourceH, targetW, targetH;
    std::uint8_t alpha;
};

// The same pixels as SDL's blit, whatever the scale (up, down, one axis only) and the fade, sampled
// as drawn or beforehand.
TEST(ScaledBlendTest, GivesSdlsPixels) {
    const Case cases[] = {{40, 30, 57, 41, 255}, {40, 30, 23, 17, 255},  {97, 83, 96, 84, 128},
                          {33, 70, 33, 91, 1},   {64, 64, 128, 32, 200}, {5, 3, 150, 120, 77},
                          {150, 120, 7, 5, 254}, {1, 1, 9, 9, 255}};
    // The fixed seed gives the same sizes and pixels on every run, so a failing case can be
    // repeated.
    std::mt19937 random(29);
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (int i = 0; i < 200; ++i) {
        const auto side = [&] { return 1 + static_cast<int>(random() % 120); };
        all.push_back({side(), side(), side(), side(), static_cast<std::uint8_t>(random())});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(testing::Message() << c.sourceW << "x" << c.sourceH << " to " << c.targetW << "x"
                                        << c.targetH << " at " << int(c.alpha));
        // The margin of 3 pixels at the sides and 2 above and below holds other random colours, so
        // reading outside the source rectangle can change the result.
        Picture source(c.sourceW + 6, c.sourceH + 4, random);
        Picture sdl(c.targetW + 10, c.targetH + 10, random);
        Picture ours(c.targetW + 10, c.targetH + 10, random);
        Picture fromSamples(c.targetW + 10, c.targetH + 10, random);
        // The sizes are equal, so the pixels are copied into the existing buffer and the surface
        // stays valid.
        ours.pixels = sdl.pixels;
        fromSamples.pixels = sdl.pixels;
        SDL_Rect from{3, 2, c.sourceW, c.sourceH};
        SDL_Rect to{4, 5, c.targetW, c.targetH};
        SDL_SetSurfaceBlendMode(source.surface, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(source.surface, c.alpha);
        // SDL may write the clipped rectangle back into to, so the calls below get their own
        // values.
        ASSERT_EQ(SDL_BlitScaled(source.surface, &from, sdl.surface, &to), 0);
        engine::blendScaled(*source.surface, {3, 2, c.sourceW, c.sourceH}, *ours.surface,
                            {4, 5, c.targetW, c.targetH}, c.alpha);
        std::vector<std::uint32_t> samples(static_cast<std::size_t>(c.targetW) * c.targetH);
        engine::sampleScaled(*source.surface, {3, 2, c.sourceW, c.sourceH}, c.targetW, c.targetH,
                             samples.data());
        engine::blendSampled(samples.data(), *fromSamples.surface, {4, 5, c.targetW, c.targetH}, c.alpha);
        // Compares the margins too, so a write outside the target rectangle fails as well.
        EXPECT_EQ(std::memcmp(ours.pixels.data(), sdl.pixels.data(), sdl.pixels.size() * 4), 0);
        EXPECT_EQ(std::memcmp(fromSamples.pixels.data(), sdl.pixels.data(), sdl.pixels.size() * 4), 0);
    }
}

}  // namespace
