#pragma once

#include <SDL.h>

#include <cstdint>

namespace engine {

// The blended, nearest-sampled blit of one RGBA32 picture onto another that SDL_BlitScaled does,
// with the same pixels, in loops specialised for that one case: SDL's general loop costs several
// nanoseconds a pixel, which a room of breathing items (rescaled every frame) cannot afford.
// Sampling and blending are apart, so that a picture drawn at one size frame after frame is
// sampled once. `to` must lie wholly inside `onto` and its clip; `from` inside `picture`.

// The pixels SDL_BlitScaled takes from `from` for a target of width × height, row by row.
void sampleScaled(const SDL_Surface& picture, const SDL_Rect& from, int width, int height,
                  std::uint32_t* out);
// Blends to.w × to.h pixels, row by row, onto `to`, faded by alpha, as SDL_BlitScaled blends.
void blendSampled(const std::uint32_t* pixels, SDL_Surface& onto, const SDL_Rect& to, std::uint8_t alpha);
// Both, a row at a time.
void blendScaled(const SDL_Surface& picture, const SDL_Rect& from, SDL_Surface& onto, const SDL_Rect& to,
                 std::uint8_t alpha);

}  // namespace engine
