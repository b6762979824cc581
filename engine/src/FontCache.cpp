#include "FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 512;

}  // namespace

FontCache::FontCache() {
    _ready = TTF_Init() == 0;
    if (!_ready)
        logError("FontCache: cannot start the font library: %s", TTF_GetError());
}

FontCache::~FontCache() {
    for (auto& [size, font] : _fonts) {
        if (font)
            TTF_CloseFont(font);
    }
    if (_ready)
        TTF_Quit();
}

TTF_Font* FontCache::font(int pixelSize) {
    if (!_ready)
        return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto found = _fonts.find(pixelSize);
    if (found != _fonts.end())
        return found->second;
    TTF_Font* font = TTF_OpenFont(SPARVO_FONT_FILE, pixelSize);
    if (!font) {
        static bool reported = false;
        if (!reported)
            logError("FontCache: cannot open the font %s: %s", SPARVO_FONT_FILE, TTF_GetError());
        reported = true;
    }
    _fonts.emplace(pixelSize, font);
    return font;
}

}  // namespace engine
