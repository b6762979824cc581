/*
 * Opens the text font through SDL_ttf on demand and keeps one handle for each pixel size until the
 * cache is destroyed. The search for the face runs once a process and its result is copied into
 * each cache, while the handles belong to the single cache. Callers must expect a null font.
 */
#include "FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/FontLocator.h"
#include "engine/InstallLayout.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 512;

// Looked up once a process: every picture drawn makes a cache of its own.
const std::optional<FontLocator::Face>& textFace() {
    static const std::optional<FontLocator::Face> face = [] {
        auto found = FontLocator::find(InstallLayout::fontDir());
        if (found)
            logInfo("FontCache: texts in %s", found->file.c_str());
        else
            logError(
                "FontCache: no font that covers Japanese, bundled or through fontconfig; texts are not "
                "drawn");
        return found;
    }();
    return face;
}

}  // namespace

FontCache::FontCache() {
    // SDL_ttf counts its starts, so only a successful one is paired with TTF_Quit() in the
    // destructor.
    _ready = TTF_Init() == 0;
    if (!_ready) {
        logError("FontCache: cannot start the font library: %s", TTF_GetError());
        return;
    }
    _face = textFace();
}

FontCache::~FontCache() {
    // Fonts must be closed before the library stops. Sizes that failed to open are held as null.
    for (auto& [size, font] : _fonts) {
        if (font)
            TTF_CloseFont(font);
    }
    if (_ready)
        TTF_Quit();
}

TTF_Font* FontCache::font(int pixelSize) {
    if (!_face)
        return nullptr;
    // Clamping before the lookup lets out-of-range sizes share an entry: 2 becomes 4, and 900
    // becomes 512.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto found = _fonts.find(pixelSize);
    if (found != _fonts.end())
        return found->second;
    TTF_Font* font = TTF_OpenFontIndex(_face->file.c_str(), pixelSize, _face->index);
    if (!font) {
        static bool reported = false;
        if (!reported)
            logError("FontCache: cannot open the font %s: %s", _face->file.c_str(), TTF_GetError());
        reported = true;
    }
    // A null is stored too, so a size that failed is not tried again.
    _fonts.emplace(pixelSize, font);
    return font;
}

}  // namespace engine
