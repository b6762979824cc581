/*
 * Holds one message and paints it as a band across the top of the output. Setting the text only
 * marks it as changed; the font and the texture are made inside the draw, where a renderer is at
 * hand, and are then kept for later frames.
 */
#include "WindowNotice.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <engine/FontLocator.h>
#include <engine/InstallLayout.h>
#include <engine/Log.h>

#include <algorithm>

namespace {

constexpr int kFontPixels = 18;
constexpr int kMargin = 12;

}  // namespace

WindowNotice::~WindowNotice() {
    if (texture)
        SDL_DestroyTexture(texture);
    // A font is held only while the TTF_Init of draw is still open, so this one test also decides
    // the TTF_Quit. The font must be closed before the library shuts down.
    if (font) {
        TTF_CloseFont(font);
        TTF_Quit();
    }
}

void WindowNotice::show(const std::string& shown) {
    if (shown == text)
        return;
    text = shown;
    textChanged = true;
}

void WindowNotice::draw(SDL_Renderer* painter, int outputWidth) {
    if (text.empty())
        return;
    // The font is looked for once, so a failure is logged once and not on each frame.
    if (!fontTried) {
        fontTried = true;
        const auto face = engine::FontLocator::find(engine::InstallLayout::fontDir());
        if (face && TTF_Init() == 0) {
            font = TTF_OpenFontIndex(face->file.c_str(), kFontPixels, face->index);
            if (!font)
                TTF_Quit();
        }
        if (!font)
            engine::logError("runner: the window's notices have no font; the log holds them");
    }
    if (!font)
        return;
    if (textChanged || !texture) {
        textChanged = false;
        if (texture)
            SDL_DestroyTexture(texture);
        texture = nullptr;
        // The floor keeps the wrap width positive in a tiny window: an output 90 wide gives 66,
        // which becomes 80.
        const int wrap = std::max(80, outputWidth - 2 * kMargin);
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 240, 200, 255}, wrap)) {
            texture = SDL_CreateTextureFromSurface(painter, surface);
            textureWidth = surface->w;
            textureHeight = surface->h;
            SDL_FreeSurface(surface);
        }
    }
    if (!texture)
        return;
    const SDL_Rect band{0, 0, outputWidth, textureHeight + 2 * kMargin};
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(painter, 120, 20, 20, 230);
    SDL_RenderFillRect(painter, &band);
    const SDL_Rect place{kMargin, kMargin, textureWidth, textureHeight};
    SDL_RenderCopy(painter, texture, nullptr, &place);
}
