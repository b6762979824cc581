#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "FontCache.h"
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/TextFit.h"
#include "engine/Texture2D.h"

namespace engine {

// Draws into an RGBA picture in memory with SDL's software renderer: no display needed.
// Rectangles are in pixels from the top-left corner. Pictures are blitted from their textures' own
// pixels; what the renderer needs of its own (copies for flipped drawing, text pictures) is kept
// from one frame to the next and dropped once a frame did not use them.
class Painter {
public:
    Painter(int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool isReady() const { return _renderer != nullptr; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    void clear(const Color4B& colour);
    void setClip(const SDL_Rect* clip);
    void fill(const SDL_FRect& rect, const Color4B& colour);
    void outline(const SDL_FRect& rect, const Color4B& colour, float thickness);
    // source in texture pixels; alpha 0–255.
    void texture(Texture2D& texture, const SDL_Rect& source, const SDL_FRect& target, bool flipX, bool flipY,
                 std::uint8_t alpha);
    // Centred in the box (or at its left edge), lines broken at "\n"; squeezeX narrows (or widens)
    // the glyphs.
    void text(const std::string& text, const SDL_FRect& box, const Color4B& colour, float pixelSize,
              float squeezeX = 1, bool leftAligned = false);
    // A text laid out in a box of `box` pixels (TextFit), at pixel sizes `scale` times its font sizes.
    const TextFit::Layout& fitText(const std::string& text, float fontSize, float smallestFontSize,
                                   const SDL_FRect& box, float scale, float squeezeX);
    // The look of a picture that is not there: a filled box with a border and its label.
    void labelledBox(const SDL_FRect& rect, const Color4B& colour, const std::string& label,
                     std::uint8_t alpha);

    // Ends a frame: drops what it did not use.
    void endFrame();
    // Pixels the frame's fills and copies covered, within the picture and the clip, overlaps
    // counted each time: what drawing it had to write.
    long long pixelsWritten() const { return _pixelsWritten; }
    // A copy of the frame, autoreleased. The last copy is refilled once nothing but the painter
    // holds it: a window takes one at every frame, and a new picture of the whole screen each time
    // came and went through the system's memory maps.
    Image* snapshot();
    // The frame itself as a picture, without a copy; the painter draws no more after it.
    Image* handOverFrame();

private:
    struct Cached {
        SDL_Texture* texture = nullptr;  // a copy, for drawing flipped
        SDL_Surface* pixels = nullptr;   // over the source's own pixels
        RefPtr<Texture2D> source;
        int width = 0;
        int height = 0;
        bool used = true;
    };
    // A picture's pixels as drawn at one size.
    struct Sampled {
        std::vector<std::uint32_t> pixels;
        RefPtr<Texture2D> source;
        bool used = true;
    };
    // Targets up to this many pixels keep their samples; larger ones are sampled as drawn.
    static constexpr long long kSampledPixelsKept = 256 * 256;
    using SampledKey = std::tuple<const Texture2D*, int, int, int, int, int, int>;
    const std::uint32_t* sampled(Texture2D& texture, const SDL_Surface& pixels, const SDL_Rect& from,
                                 const SDL_Rect& to);
    using TextKey = std::tuple<std::string, int, std::uint32_t>;
    Cached* textPicture(const std::string& text, int pixelSize, const Color4B& colour);
    void countPixels(const SDL_FRect& target);
    void release();
    void flippedCopy(Cached& cached, const SDL_Rect& source, const SDL_FRect& target, bool flipX, bool flipY,
                     std::uint8_t alpha);
    struct Fitted {
        TextFit::Layout layout;
        bool used = true;
    };
    using FitKey = std::tuple<std::string, float, float, float, float, float, float>;

    int _width;
    int _height;
    std::vector<std::uint8_t> _frame;  // the pixels the surface draws into
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    FontCache _fonts;
    std::map<const Texture2D*, Cached> _textures;
    std::map<TextKey, Cached> _texts;
    std::map<SampledKey, Sampled> _sampled;
    std::map<FitKey, Fitted> _fits;
    std::optional<SDL_Rect> _clip;
    long long _pixelsWritten = 0;
    RefPtr<Image> _snapshot;
};

}  // namespace engine
