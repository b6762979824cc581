/*
 * Fills the screen with a modal test advert that has a close button and a countdown. The button
 * hides the surface and then calls the owner's callback; the countdown stays blank until
 * setSecondsLeft is called.
 */
#include "host/FullScreenAdSurface.h"

#include <engine/Widget.h>

#include <cmath>

namespace host {
namespace {

constexpr engine::Color4B kScreen{38, 50, 56, 255};
constexpr engine::Color4B kBadge{255, 193, 7, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr float kCorner = 96;

}  // namespace

FullScreenAdSurface::FullScreenAdSurface(const std::string& label, std::function<void()> closed) {
    setModal(true);
    const engine::Size screen = screenSize();
    addBox({0, 0, screen.width, screen.height}, kScreen);
    addBox({24, 24, 96, 40}, kBadge);
    addLabel("Test Ad", {24, 24, 96, 40}, 20, kInk);
    addLabel(label, {0, screen.height / 2 - 60, screen.width, 120}, 48, kWhite);
    addLabel("advertisement shown by the desktop host", {0, screen.height / 2 + 60, screen.width, 40}, 22,
             engine::Color4B{176, 190, 197, 255});
    const engine::Rect close{screen.width - kCorner - 16, 16, kCorner, kCorner};
    addBox(close, engine::Color4B{0, 0, 0, 160});
    addLabel("×", close, 56, kWhite);
    // The callback comes last because it may delete this surface. It is called unchecked, so the
    // owner has to pass one that is not empty.
    addButton(close, [this, closed = std::move(closed)] {
        hide();
        closed();
    });
    countdown = addLabel("", {screen.width - 2 * kCorner - 32, 16, kCorner, kCorner}, 40, kWhite);
}

// Rounds up, so 4.2 shows "5" and "0" appears only at exactly zero; a negative value blanks the
// label.
void FullScreenAdSurface::setSecondsLeft(float seconds) {
    countdown->setString(seconds < 0 ? "" : std::to_string(static_cast<int>(std::ceil(seconds))));
}

}  // namespace host
