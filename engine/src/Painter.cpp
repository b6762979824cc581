/*
 * Draws filled boxes, pictures and text into _frame, a block of RGBA bytes that both an SDL
 * surface and a software renderer write to. Fills, text and flipped pictures are queued on the
 * renderer, while unflipped pictures are blitted straight to the surface, so the queue is flushed
 * before each such blit and before the frame is read. Four caches (pictures, scaled samples, text
 * pictures, text layouts) mark the entries a frame uses, and endFrame() drops the rest. A frame
 * runs from clear(), which restarts the pixel count, through the drawing calls to snapshot() or
 * handOverFrame(). If the renderer could not be made, the drawing calls do nothing.
 */
#include "Painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ScaledBlend.h"
#include "engine/Log.h"

namespace engine {
namespace {

SDL_Color sdlColour(const Color4B& colour) {
    return SDL_Color{colour.r, colour.g, colour.b, colour.a};
}

// Red ends up in the top byte and alpha in the lowest: {255, 128, 0, 255} gives 0xFF8000FF. Serves
// as the colour part of a text key.
std::uint32_t packed(const Color4B& colour) {
    return (std::uint32_t(colour.r) << 24) | (std::uint32_t(colour.g) << 16) |
           (std::uint32_t(colour.b) << 8) | colour.a;
}

// Halves each channel and makes the result opaque; labelledBox() then sets its own alpha.
Color4B darker(const Color4B& colour) {
    return {static_cast<std::uint8_t>(colour.r / 2), static_cast<std::uint8_t>(colour.g / 2),
            static_cast<std::uint8_t>(colour.b / 2), 255};
}

// Black or white, whichever reads better on the fill.
Color4B labelColourOn(const Color4B& fill) {
    // The weights add up to 1000, so the result stays in 0–255. Pure green gives 149 and takes
    // black ink, pure red gives 76 and takes white.
    const int luminance = (fill.r * 299 + fill.g * 587 + fill.b * 114) / 1000;
    return luminance > 140 ? Color4B{0, 0, 0, 255} : Color4B{255, 255, 255, 255};
}

void destroy(SDL_Texture* texture) {
    if (texture)
        SDL_DestroyTexture(texture);
}

void destroy(SDL_Surface* surface) {
    if (surface)
        SDL_FreeSurface(surface);
}

// An entry survives if it was used since the last call; its mark is then cleared, so the next
// frame has to set it again.
template <class Cache>
void dropUnused(Cache& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            // Only Cached holds raw SDL pointers; Sampled and Fitted free themselves on erase. The
            // surface over a picture's pixels must go before erase() lets go of the source that
            // owns them.
            if constexpr (requires { it->second.texture; }) {
                destroy(it->second.texture);
                destroy(it->second.pixels);
            }
            it = cache.erase(it);
        }
    }
}

}  // namespace

// Sizes below 1 become 1, so the frame is never empty.
Painter::Painter(int width, int height) : _width(std::max(1, width)), _height(std::max(1, height)) {
    _frame.resize(static_cast<std::size_t>(_width) * _height * 4);
    // The surface does not copy _frame: the vector must not be resized or moved while the surface
    // exists. A 320x240 picture has rows of 1280 bytes, 307200 bytes in all.
    _surface = SDL_CreateRGBSurfaceWithFormatFrom(_frame.data(), _width, _height, 32, _width * 4,
                                                  SDL_PIXELFORMAT_RGBA32);
    if (_surface)
        _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        logError("Painter: cannot draw into a %dx%d picture: %s", _width, _height, SDL_GetError());
        return;
    }
    // Without this, fills would overwrite what is below them instead of blending by alpha.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

Painter::~Painter() {
    release();
}

// Textures go before the renderer, which would otherwise destroy them itself and leave the caches
// with dead pointers; the surface goes last because the renderer draws into it. The pointers are
// nulled so that the destructor can run this again after handOverFrame().
void Painter::release() {
    for (auto& [key, cached] : _textures) {
        destroy(cached.texture);
        destroy(cached.pixels);
    }
    _textures.clear();
    for (auto& [key, cached] : _texts)
        destroy(cached.texture);
    _texts.clear();
    _sampled.clear();
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_surface)
        SDL_FreeSurface(_surface);
    _surface = nullptr;
}

void Painter::clear(const Color4B& colour) {
    if (!_renderer)
        return;
    // Each frame starts unclipped: a clip left from the last one is dropped here, from both the
    // renderer and _clip.
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clip.reset();
    SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(_renderer);
    _pixelsWritten = static_cast<long long>(_width) * _height;
}

// The clip is kept twice because direct blits bypass the renderer and need it from _clip.
void Painter::setClip(const SDL_Rect* clip) {
    if (!_renderer)
        return;
    SDL_RenderSetClipRect(_renderer, clip);
    _clip = clip ? std::optional(*clip) : std::nullopt;
}

// Cuts the rounded target to the clip and the picture, then adds its area: a 20x20 target at (90,
// 90) in a 100x100 picture counts 10x10, so 100.
void Painter::countPixels(const SDL_FRect& target) {
    SDL_Rect bounds = _clip.value_or(SDL_Rect{0, 0, _width, _height});
    const SDL_Rect frame{0, 0, _width, _height};
    SDL_IntersectRect(&bounds, &frame, &bounds);
    const SDL_Rect covered{static_cast<int>(std::lround(target.x)), static_cast<int>(std::lround(target.y)),
                           static_cast<int>(std::lround(target.w)), static_cast<int>(std::lround(target.h))};
    SDL_Rect inside{};
    if (SDL_IntersectRect(&covered, &bounds, &inside))
        _pixelsWritten += static_cast<long long>(inside.w) * inside.h;
}

void Painter::fill(const SDL_FRect& rect, const Color4B& colour) {
    if (!_renderer || colour.a == 0)
        return;
    SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(_renderer, &rect);
    countPixels(rect);
}

// The sides run between the top and bottom strips, so a translucent border does not blend twice in
// its corners: a 100x60 box with thickness 2 gets sides 56 high. Limiting t to half of each side
// keeps the strips from overlapping, and an empty box draws nothing.
void Painter::outline(const SDL_FRect& rect, const Color4B& colour, float thickness) {
    const float t = std::min({thickness, rect.w / 2, rect.h / 2});
    if (t <= 0)
        return;
    fill({rect.x, rect.y, rect.w, t}, colour);
    fill({rect.x, rect.y + rect.h - t, rect.w, t}, colour);
    fill({rect.x, rect.y + t, t, rect.h - 2 * t}, colour);
    fill({rect.x + rect.w - t, rect.y + t, t, rect.h - 2 * t}, colour);
}

void Painter::texture(Texture2D& texture, const SDL_Rect& source, const SDL_FRect& target, bool flipX,
                      bool flipY, std::uint8_t alpha) {
    if (!_renderer || alpha == 0)
        return;
    // The key is the texture's address. The entry holds a reference to the texture, so the address
    // cannot pass to another one while the entry lives.
    auto [it, inserted] = _textures.try_emplace(&texture);
    Cached& cached = it->second;
    if (inserted)
        cached.source = &texture;
    cached.used = true;
    if (flipX || flipY) {
        flippedCopy(cached, source, target, flipX, flipY, alpha);
        return;
    }
    // The texture's own pixels, blitted as the software renderer blits a copy of them: without
    // that copy for every picture drawn.
    if (!cached.pixels) {
        // This surface only points at the texture's pixels, so they must stay in place while the
        // entry is cached. The const_cast is there for SDL's signature; the surface is used only
        // as a source.
        cached.pixels = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(texture.getPixels().data()), texture.getPixelsWide(),
            texture.getPixelsHigh(), 32, texture.getPitch(), SDL_PIXELFORMAT_RGBA32);
        if (!cached.pixels)
            return;
    }
    // The source is cut to the texture, but the target is not shrunk to match. Targets wholly
    // outside the picture end here.
    SDL_Rect from{0, 0, texture.getPixelsWide(), texture.getPixelsHigh()};
    const SDL_FRect frame{0, 0, static_cast<float>(_width), static_cast<float>(_height)};
    if (!SDL_IntersectRect(&source, &from, &from) || !SDL_HasIntersectionF(&target, &frame))
        return;
    // Coordinates are truncated, not rounded: 10.7 becomes 10.
    SDL_Rect to{static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w),
                static_cast<int>(target.h)};
    SDL_Rect inside{};
    // The renderer queues its work. Without the flush, fills and texts asked for earlier could
    // land on top of this picture.
    SDL_RenderFlush(_renderer);
    SDL_SetClipRect(_surface, _clip ? &*_clip : nullptr);
    SDL_SetSurfaceAlphaMod(cached.pixels, alpha);
    SDL_SetSurfaceBlendMode(cached.pixels, SDL_BLENDMODE_BLEND);
    if (from.w == to.w && from.h == to.h) {
        SDL_BlitSurface(cached.pixels, &from, _surface, &to);
    } else if (to.x < 0 || to.y < 0 || to.x + to.w > _width || to.y + to.h > _height) {
        // Scaled and clipped in one go would sample other source pixels than scaled whole: scaled
        // into a picture of its own first.
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, to.w, to.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!scaled)
            return;
        SDL_Rect whole{0, 0, to.w, to.h};
        // Scaling copies colour and alpha unchanged; blending happens once, in the blit below.
        // That blit also cuts off what lies outside the picture or the clip.
        SDL_SetSurfaceBlendMode(cached.pixels, SDL_BLENDMODE_NONE);
        SDL_SetSurfaceAlphaMod(cached.pixels, 255);
        SDL_BlitScaled(cached.pixels, &from, scaled, &whole);
        SDL_SetSurfaceAlphaMod(scaled, alpha);
        SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(scaled, nullptr, _surface, &to);
        SDL_FreeSurface(scaled);
    } else if (!_clip || (SDL_IntersectRect(&to, &*_clip, &inside) && SDL_RectEquals(&inside, &to))) {
        // The blend functions are given no clip, so this branch takes only targets wholly inside
        // it. A 256x256 target (65536 pixels) still keeps its samples, a 300x300 one does not.
        if (static_cast<long long>(to.w) * to.h <= kSampledPixelsKept)
            blendSampled(sampled(texture, *cached.pixels, from, to), *_surface, to, alpha);
        else
            blendScaled(*cached.pixels, from, *_surface, to, alpha);
    } else {
        // Left for targets inside the picture that cross the clip: SDL cuts them by the rectangle
        // set on the surface above.
        SDL_BlitScaled(cached.pixels, &from, _surface, &to);
    }
    countPixels(target);
}

// The renderer can flip only a texture of its own, so the first flipped draw makes a copy and
// later ones reuse it. If that fails, nothing is drawn and the next flipped draw tries again.
void Painter::flippedCopy(Cached& cached, const SDL_Rect& source, const SDL_FRect& target, bool flipX,
                          bool flipY, std::uint8_t alpha) {
    if (!cached.texture) {
        const Texture2D& texture = *cached.source;
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(texture.getPixels().data()), texture.getPixelsWide(),
            texture.getPixelsHigh(), 32, texture.getPitch(), SDL_PIXELFORMAT_RGBA32);
        // A texture is made from whole rows: a picture of one colour is spread out first.
        if (pixels && texture.getPitch() == 0) {
            SDL_Surface* whole = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(pixels);
            pixels = whole;
        }
        if (pixels) {
            cached.texture = SDL_CreateTextureFromSurface(_renderer, pixels);
            SDL_FreeSurface(pixels);
        }
        if (!cached.texture)
            return;
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureAlphaMod(cached.texture, alpha);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(_renderer, cached.texture, &source, &target, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    countPixels(target);
}

// Items drawn at one size frame after frame (most of a room: a breathing item takes a few sizes
// in turn) are sampled once for that size and blended from the samples.
const std::uint32_t* Painter::sampled(Texture2D& texture, const SDL_Surface& pixels, const SDL_Rect& from,
                                      const SDL_Rect& to) {
    // The key holds the source rectangle and the target size, but neither position nor alpha, so
    // an item that moves or fades reuses its samples.
    auto [it, inserted] = _sampled.try_emplace({&texture, from.x, from.y, from.w, from.h, to.w, to.h});
    Sampled& entry = it->second;
    entry.used = true;
    if (inserted) {
        entry.source = &texture;
        entry.pixels.resize(static_cast<std::size_t>(to.w) * to.h);
        sampleScaled(pixels, from, to.w, to.h, entry.pixels.data());
    }
    // Map entries do not move, so the pointer holds until endFrame() drops the entry.
    return entry.pixels.data();
}

Painter::Cached* Painter::textPicture(const std::string& text, int pixelSize, const Color4B& colour) {
    TextKey key{text, pixelSize, packed(colour)};
    auto found = _texts.find(key);
    if (found != _texts.end()) {
        found->second.used = true;
        return &found->second;
    }
    // An entry is stored even when the font or the rendering fails. Its null texture makes text()
    // return early, and the failure is not repeated while the text stays in use.
    Cached cached;
    TTF_Font* font = _fonts.font(pixelSize);
    if (font) {
        // A wrap width of 0 breaks lines only at newlines.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), sdlColour(colour), 0);
        if (rendered) {
            cached.texture = SDL_CreateTextureFromSurface(_renderer, rendered);
            cached.width = rendered->w;
            cached.height = rendered->h;
            SDL_FreeSurface(rendered);
        }
    }
    return &_texts.emplace(std::move(key), cached).first->second;
}

void Painter::text(const std::string& text, const SDL_FRect& box, const Color4B& colour, float pixelSize,
                   float squeezeX, bool leftAligned) {
    // Written as a negation so that a NaN size is refused too.
    if (!_renderer || text.empty() || colour.a == 0 || !(pixelSize >= 1))
        return;
    Cached* picture = textPicture(text, static_cast<int>(std::lround(pixelSize)), colour);
    if (!picture->texture)
        return;
    SDL_SetTextureAlphaMod(picture->texture, colour.a);
    const float width = picture->width * squeezeX;
    // A picture 120 wide in a box 200 wide starts 40 from the left edge. One larger than the box
    // sticks out equally on both sides; nothing is cut to the box.
    const SDL_FRect target{leftAligned ? box.x : box.x + (box.w - width) / 2,
                           box.y + (box.h - picture->height) / 2, width, static_cast<float>(picture->height)};
    SDL_RenderCopyF(_renderer, picture->texture, nullptr, &target);
    countPixels(target);
}

// Works without a renderer. The reference points into _fits, so it must not be kept past an
// endFrame() that finds the entry unused. The key has the box's size but not its position.
const TextFit::Layout& Painter::fitText(const std::string& text, float fontSize, float smallestFontSize,
                                        const SDL_FRect& box, float scale, float squeezeX) {
    FitKey key{text, fontSize, smallestFontSize, box.w, box.h, scale, squeezeX};
    auto found = _fits.find(key);
    if (found != _fits.end()) {
        found->second.used = true;
        return found->second.layout;
    }
    // Fonts are measured at the size they will be drawn: size 12 at scale 1.5 uses the 18 pixel
    // font. An empty line has no width but still takes a line's height; without a font everything
    // measures 0.
    const TextFit::Measure measure = [&](const std::string& line, float size) {
        TTF_Font* font = _fonts.font(static_cast<int>(std::lround(size * scale)));
        int width = 0;
        int height = 0;
        if (!font || (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0))
            return Size(0, 0);
        return Size(static_cast<float>(width) * squeezeX, static_cast<float>(TTF_FontLineSkip(font)));
    };
    const Size pixels(box.w, box.h);
    Fitted fitted{TextFit::fit(text, fontSize, smallestFontSize, pixels, measure)};
    return _fits.emplace(std::move(key), std::move(fitted)).first->second.layout;
}

void Painter::labelledBox(const SDL_FRect& rect, const Color4B& colour, const std::string& label,
                          std::uint8_t alpha) {
    Color4B fillColour = colour;
    // The two alphas multiply: 128 and 128 give 64. Border and ink take the same result, so the
    // whole box fades as one.
    fillColour.a = static_cast<std::uint8_t>(fillColour.a * alpha / 255);
    Color4B border = darker(colour);
    border.a = fillColour.a;
    fill(rect, fillColour);
    // One fortieth of the shorter side, at least a pixel: 3 for a 200x120 box.
    outline(rect, border, std::max(1.0f, std::min(rect.w, rect.h) / 40));
    Color4B ink = labelColourOn(colour);
    ink.a = fillColour.a;
    // Counts 0.6 of the font size per byte of label, and no less than 4 sizes in all, so short or
    // empty labels do not blow up. A 200x120 box with 10 bytes gets min(30, 33.3), so 30.
    const float size =
        std::clamp(std::min(rect.h / 4, rect.w / std::max<float>(4, label.size() * 0.6f)), 8.0f, 48.0f);
    text(label, rect, ink, size);
}

// Call it once per frame, after the drawing: a second call with nothing drawn between would empty
// the caches.
void Painter::endFrame() {
    dropUnused(_sampled);
    dropUnused(_textures);
    dropUnused(_texts);
    dropUnused(_fits);
}

Image* Painter::snapshot() {
    if (!_renderer)
        return nullptr;
    SDL_RenderFlush(_renderer);
    // A count of 1 means that only _snapshot holds the picture, so no caller can see its pixels
    // change.
    const bool refill = _snapshot && _snapshot->getReferenceCount() == 1;
    std::vector<std::uint8_t> pixels = refill ? _snapshot->takePixels() : std::vector<std::uint8_t>();
    pixels.resize(static_cast<size_t>(_width) * _height * 4);
    // Copied row by row, since the surface's pitch is its own and the result must be tightly
    // packed.
    for (int row = 0; row < _height; ++row) {
        std::memcpy(
            pixels.data() + static_cast<size_t>(row) * _width * 4,
            static_cast<const std::uint8_t*>(_surface->pixels) + static_cast<size_t>(row) * _surface->pitch,
            static_cast<size_t>(_width) * 4);
    }
    if (refill) {
        // Gives the caller an autoreleased reference, as a new picture would have. While it is
        // pending the count is above 1, so another snapshot will not overwrite this one.
        _snapshot->retain();
        _snapshot->autorelease();
    } else {
        _snapshot = Image::create();
    }
    _snapshot->initWithRawData(std::move(pixels), _width, _height);
    return _snapshot.get();
}

// The queue is flushed while the renderer still exists, and the surface is released before _frame
// is moved from under it. With _renderer null, later drawing calls return at once.
Image* Painter::handOverFrame() {
    if (!_renderer)
        return nullptr;
    SDL_RenderFlush(_renderer);
    release();
    Image* image = Image::create();
    image->initWithRawData(std::move(_frame), _width, _height);
    return image;
}

}  // namespace engine
