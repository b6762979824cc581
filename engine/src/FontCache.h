#pragma once

#include <map>
#include <optional>

#include "engine/FontLocator.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The one text font at the pixel sizes asked for. Without a font that covers Japanese texts are
// not drawn (logged once).
class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    TTF_Font* font(int pixelSize);

private:
    std::map<int, TTF_Font*> _fonts;
    bool _ready = false;
    std::optional<FontLocator::Face> _face;
};

}  // namespace engine
