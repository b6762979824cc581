/*
 * Keeps the system's surfaces that lie over the game, ordered from bottom to top by level, and
 * passes input to them. The list holds plain pointers, which a surface takes out when it is
 * destroyed. A touch belongs for its whole length to whoever took its beginning, a surface or the
 * game, while typed text and keys go to the topmost surface that wants them.
 */
#include "engine/SurfaceLayer.h"

#include <algorithm>
#include <memory>

#include "engine/ProcessState.h"

namespace engine {

SurfaceLayer::Surface::~Surface() {
    SurfaceLayer::getInstance().remove(this);
}

SurfaceLayer& SurfaceLayer::getInstance() {
    static std::unique_ptr<SurfaceLayer> instance;
    if (!instance) {
        instance = std::make_unique<SurfaceLayer>();
        ProcessState::onReset([] { instance.reset(); });
    }
    return *instance;
}

void SurfaceLayer::add(Surface* surface) {
    // Removing first prevents duplicates and puts a surface that is added again on top of its
    // level: with levels 0, 1, 1, 2, a new 1 goes in just before the 2.
    remove(surface);
    const auto above = std::find_if(_surfaces.begin(), _surfaces.end(),
                                    [&](const Surface* shown) { return shown->level() > surface->level(); });
    _surfaces.insert(above, surface);
}

void SurfaceLayer::remove(Surface* surface) {
    std::erase(_surfaces, surface);
    // A removed surface must not get the rest of a touch.
    if (_touchHolder == surface)
        _touchHolder = nullptr;
}

bool SurfaceLayer::contains(const Surface* surface) const {
    return std::find(_surfaces.begin(), _surfaces.end(), surface) != _surfaces.end();
}

bool SurfaceLayer::covers(const Vec2& point) const {
    return std::any_of(_surfaces.begin(), _surfaces.end(),
                       [&](const Surface* surface) { return surface->covers(point); });
}

std::vector<const Node*> SurfaceLayer::roots() const {
    std::vector<const Node*> nodes;
    for (const Surface* surface : _surfaces) {
        if (const Node* root = surface->root())
            nodes.push_back(root);
    }
    return nodes;
}

// Returns whether the touch is kept from the game.
bool SurfaceLayer::touch(TouchPhase phase, const Vec2& point) {
    if (phase == TouchPhase::Began) {
        _touchHolder = nullptr;
        _touchIsGames = false;
        // A surface may close itself while it handles the touch.
        const std::vector<Surface*> topFirst(_surfaces.rbegin(), _surfaces.rend());
        for (Surface* surface : topFirst) {
            if (!contains(surface))
                continue;
            if (surface->touch(phase, point)) {
                // Remembered only if it is still listed, since it may have been destroyed by its
                // own handler.
                if (contains(surface))
                    _touchHolder = surface;
                return true;
            }
        }
        // Later phases of this touch then pass to the game, even over a surface that has appeared
        // since.
        _touchIsGames = true;
        return false;
    }
    if (_touchIsGames)
        return false;
    Surface* holder = _touchHolder;
    // Let go before the call, as the handler may remove the surface.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        _touchHolder = nullptr;
    if (holder)
        holder->touch(phase, point);
    // The end of a touch whose surface has gone is nobody's.
    return true;
}

SurfaceLayer::Surface* SurfaceLayer::textTarget() const {
    // Searches from the top down. A modal surface that takes no text ends the search, so nothing
    // beneath it is typed into.
    for (auto it = _surfaces.rbegin(); it != _surfaces.rend(); ++it) {
        if ((*it)->takesText())
            return *it;
        if ((*it)->isModal())
            return nullptr;
    }
    return nullptr;
}

void SurfaceLayer::text(const std::string& typed) {
    if (Surface* target = textTarget())
        target->text(typed);
}

void SurfaceLayer::key(Key key) {
    if (Surface* target = textTarget())
        target->key(key);
}

}  // namespace engine
