#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Geometry.h"

namespace engine {

class Node;

// What the device's own system draws over the game: dialogs, advertisements, the text field, a
// browser's page. The screen shows it above every scene on stage; the game's screen capture never
// contains it. Surfaces are drawn in the order they were added, the last on top, in design units,
// and see touches and keys before the game does, the top one first; a surface inside the app's own
// view stays under every window, whenever it was added.
class SurfaceLayer {
public:
    enum class Key { Backspace, Delete, Left, Right, Home, End };

    // A view inside the app's window (a banner, an in-feed card, the text field) or a window of its
    // own (a dialog, a full-screen advertisement, a toast), which the phone always draws over the views.
    enum class Level { AppView, Window };

    class Surface {
    public:
        virtual ~Surface();
        virtual Level level() const { return Level::Window; }
        // The node tree to draw, positioned in design units; null draws nothing.
        virtual const Node* root() const = 0;
        // True when the touch is the surface's; the game never sees it then.
        virtual bool touch(TouchPhase phase, const Vec2& point) = 0;
        // True where a touch would be the surface's: nothing under it there takes the wheel either.
        virtual bool covers(const Vec2&) const { return false; }
        // Takes every touch and the keyboard: nothing under it sees them.
        virtual bool isModal() const { return false; }
        // Typed text and editing keys go to the top surface that takes them, unless a modal one
        // lies over it.
        virtual bool takesText() const { return false; }
        virtual void text(const std::string&) {}
        virtual void key(Key) {}
    };

    static SurfaceLayer& getInstance();

    // Non-owning; a surface removes itself before it goes.
    void add(Surface* surface);
    void remove(Surface* surface);
    bool contains(const Surface* surface) const;
    bool covers(const Vec2& point) const;

    std::vector<const Node*> roots() const;
    // False when no surface took it: the touch is the game's.
    bool touch(TouchPhase phase, const Vec2& point);
    bool takesText() const { return textTarget() != nullptr; }
    void text(const std::string& typed);
    void key(Key key);

private:
    Surface* textTarget() const;

    std::vector<Surface*> _surfaces;  // bottom first
    // The surface that took the touch's beginning sees its end; a touch the game began stays the game's.
    Surface* _touchHolder = nullptr;
    bool _touchIsGames = true;
};

}  // namespace engine
