/*
 * Draws a labelled box over a transparent canvas of the requested size and returns a snapshot of
 * it. The result is null when a side lies outside 1 to 8192 or the painter is not ready.
 */
#include "engine/PlaceholderArt.h"

#include "Painter.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kMaxSide = 8192;

}  // namespace

Image* PlaceholderArt::createImage(int width, int height, const Color4B& fill, const std::string& label) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        logError("PlaceholderArt: no picture of %dx%d pixels", width, height);
        return nullptr;
    }
    Painter painter(width, height);
    if (!painter.isReady())
        return nullptr;
    painter.clear({0, 0, 0, 0});
    const SDL_FRect box{0, 0, static_cast<float>(width), static_cast<float>(height)};
    painter.labelledBox(box, fill, label, 255);
    return painter.snapshot();
}

}  // namespace engine
