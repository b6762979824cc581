#pragma once

#include <SDL.h>

#include <cstdint>

namespace engine {

// The blended, nearest-sampled blit of one RGBA32 picture onto another that SDL_BlitScaled does,
// with the same pixels, in a loop specialised for that one case: SDL's general loop costs several
// nanoseconds a pixel, which a room of breathing items (rescaled every frame) cannot afford.
// `to` must lie wholly inside `onto` and its clip; `from` inside `picture`.
void blendScaled(const SDL_Surface& picture, const SDL_Rect& from, SDL_Surface& onto, const SDL_Rect& to,
                 std::uint8_t alpha);

}  // namespace engine
