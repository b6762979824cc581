#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace engine {

// Custom events by name and touch dispatch.
//
// Node-bound listeners hear only while their node is on the stage. Custom events reach the
// node-bound listeners first (topmost drawn node first), then the free ones in the order they were
// added. Touch listeners are ordered by global z (highest first), then by draw order (later drawn
// first: higher local z, later sibling, deeper).
class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    void dispatchCustomEvent(const std::string& eventName);
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& location);

    size_t countCustomEventListeners(const std::string& eventName) const;

private:
    void add(EventListener* listener, Node* node);
    std::vector<RefPtr<EventListener>> sortedByDrawOrder(std::vector<RefPtr<EventListener>> listeners,
                                                         bool byGlobalZ) const;

    unsigned long _nextOrder = 0;
    std::vector<RefPtr<EventListener>> _listeners;
    std::map<int, std::pair<std::unique_ptr<Touch>, std::vector<RefPtr<EventListenerTouchOneByOne>>>> _claims;
};

}  // namespace engine
