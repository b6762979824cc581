#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class EventCustom {
public:
    explicit EventCustom(std::string name) : _name(std::move(name)) {}
    const std::string& getEventName() const { return _name; }

private:
    std::string _name;
};

class Touch {
public:
    Touch(int id, const Vec2& location)
        : _id(id), _location(location), _start(location), _previous(location) {}
    int getId() const { return _id; }
    // Locations are in world (design) units.
    const Vec2& getLocation() const { return _location; }
    const Vec2& getStartLocation() const { return _start; }
    const Vec2& getPreviousLocation() const { return _previous; }
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _location;
    Vec2 _start;
    Vec2 _previous;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventListener : public Ref {
public:
    Node* getAssociatedNode() const { return _node; }
    bool isRegistered() const { return _registered; }

private:
    friend class EventDispatcher;
    Node* _node = nullptr;  // not retained; the node removes its listeners when it goes
    bool _registered = false;
    unsigned long _order = 0;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return _eventName; }
    void invoke(EventCustom* event) const {
        if (_callback)
            _callback(event);
    }

private:
    std::string _eventName;
    std::function<void(EventCustom*)> _callback;
};

// One touch at a time: began returns true to claim the touch, and the claimer then receives
// moved, ended and cancelled. A claiming listener that swallows hides the touch from those below.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    bool _swallow = false;
};

}  // namespace engine
