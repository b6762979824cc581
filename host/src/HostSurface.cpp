/*
 * Base for what the host draws over the game: it holds a node tree, a list of buttons and the
 * touch handling. Callers give rectangles measured from the top left, and these are turned into
 * the engine's coordinates, which start at the bottom left. show and hide enter the surface in the
 * shared SurfaceLayer and take it out.
 */
#include "host/HostSurface.h"

#include <engine/Director.h>
#include <engine/Widget.h>

namespace host {

HostSurface::HostSurface() : rootNode(engine::Node::create()) {}

HostSurface::~HostSurface() = default;

engine::Size HostSurface::screenSize() {
    return engine::Director::getInstance()->getWinSize();
}

void HostSurface::show() {
    engine::SurfaceLayer::getInstance().add(this);
}

void HostSurface::hide() {
    engine::SurfaceLayer::getInstance().remove(this);
    // Forgets a press in progress, so a release after the next show cannot fire the old button.
    pressedButton = -1;
}

bool HostSurface::isShown() const {
    return engine::SurfaceLayer::getInstance().contains(this);
}

// pressedButton is an index into buttons, so it has to be reset with the list. The touch area is
// left as it is.
void HostSurface::clear() {
    rootNode->removeAllChildren();
    buttons.clear();
    pressedButton = -1;
}

engine::Rect HostSurface::toNodeSpace(const engine::Rect& fromTopLeft) const {
    // On a screen 960 high, a box at y = 24 with height 40 gets y = 960 - 24 - 40 = 896, its lower
    // edge.
    return {fromTopLeft.origin.x, screenSize().height - fromTopLeft.origin.y - fromTopLeft.size.height,
            fromTopLeft.size.width, fromTopLeft.size.height};
}

void HostSurface::place(engine::Node* node, const engine::Rect& rect) {
    const engine::Rect placed = toNodeSpace(rect);
    // Anchored at its lower left corner, since that is the point toNodeSpace returns.
    node->setAnchorPoint(engine::Vec2(0, 0));
    node->setPosition(placed.origin);
    node->setContentSize(placed.size);
    rootNode->addChild(node);
}

engine::Node* HostSurface::addBox(const engine::Rect& rect, const engine::Color4B& colour) {
    engine::Layout* box = engine::Layout::create();
    box->setBackGroundColor(colour);
    place(box, rect);
    return box;
}

engine::Text* HostSurface::addLabel(const std::string& text, const engine::Rect& rect, float fontSize,
                                    const engine::Color4B& colour) {
    engine::Text* label = engine::Text::create(text, fontSize);
    label->setTextColor(colour);
    place(label, rect);
    return label;
}

// The rectangle is converted once here, while the touch area is converted at each check in covers.
void HostSurface::addButton(const engine::Rect& rect, std::function<void()> pressed) {
    buttons.push_back({toNodeSpace(rect), std::move(pressed)});
}

// Where buttons overlap, the one added last wins. Returns -1 when none is hit.
int HostSurface::buttonAt(const engine::Vec2& point) const {
    int hit = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].rect.containsPoint(point))
            hit = static_cast<int>(i);
    }
    return hit;
}

// A modal surface claims the whole screen. Others claim just their buttons and the touch area, if
// it has a width.
bool HostSurface::covers(const engine::Vec2& point) const {
    return modal || buttonAt(point) >= 0 ||
           (touchArea.size.width > 0 && toNodeSpace(touchArea).containsPoint(point));
}

bool HostSurface::touch(engine::TouchPhase phase, const engine::Vec2& point) {
    const int hit = buttonAt(point);
    if (phase == engine::TouchPhase::Began)
        pressedButton = hit;
    // A button fires when press and release are both on it; sliding from one to another does
    // nothing. The check for hit >= 0 is needed because a press and a release outside the buttons
    // are both -1 and would match.
    if (phase == engine::TouchPhase::Ended && hit >= 0 && hit == pressedButton) {
        pressedButton = -1;
        // The action may close and even delete this surface: nothing of it is touched afterwards.
        auto pressed = buttons[static_cast<size_t>(hit)].pressed;
        pressed();
        return true;
    }
    if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled)
        pressedButton = -1;
    return covers(point);
}

}  // namespace host
