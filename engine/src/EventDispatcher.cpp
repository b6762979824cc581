/*
 * Keeps the registered listeners and delivers custom events and touches to them. Each dispatch
 * collects the matching listeners, has sortedByDrawOrder put those drawn last in front, and calls
 * them from that separate list, so handlers may change the registrations. The _registered flag
 * links the two: removal clears it, and dispatch checks it just before each call. A touch is
 * offered to listeners when it begins, and those that accept are stored in _claims under its id
 * and receive its later phases.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Node.h"

namespace engine {
namespace {

// Visit order of the drawing pass: children below zero, the node, then the other children.
void numberDrawOrder(const Node* node, std::unordered_map<const Node*, size_t>& order) {
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberDrawOrder(children[i], order);
    order.emplace(node, order.size() + 1);
    for (; i < children.size(); ++i)
        numberDrawOrder(children[i], order);
}

}  // namespace

void EventDispatcher::add(EventListener* listener, Node* node) {
    // A listener can be registered only once at a time; adding it again is ignored until it has
    // been removed.
    if (!listener || listener->_registered)
        return;
    listener->_node = node;
    listener->_registered = true;
    listener->_order = ++_nextOrder;
    _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (node)
        add(listener, node);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    auto* listener = EventListenerCustom::create(eventName, std::move(callback));
    add(listener, nullptr);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener)
        return;
    // The flag is cleared before the erase, which may release the last reference. A dispatch or
    // touch claim that still holds the listener then skips it.
    listener->_registered = false;
    std::erase_if(_listeners, [&](const auto& item) { return item.get() == listener; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::erase_if(_listeners, [&](const auto& item) {
        auto* custom = dynamic_cast<EventListenerCustom*>(item.get());
        if (!custom || custom->getEventName() != eventName)
            return false;
        custom->_registered = false;
        return true;
    });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::erase_if(_listeners, [&](const auto& item) {
        if (item->_node != node)
            return false;
        item->_registered = false;
        // The node link is dropped too, so a listener kept alive elsewhere does not point to a
        // node that may be gone.
        item->_node = nullptr;
        return true;
    });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& listener : _listeners)
        listener->_registered = false;
    _listeners.clear();
    _claims.clear();
}

size_t EventDispatcher::countCustomEventListeners(const std::string& eventName) const {
    return std::count_if(_listeners.begin(), _listeners.end(), [&](const auto& item) {
        auto* custom = dynamic_cast<EventListenerCustom*>(item.get());
        return custom && custom->getEventName() == eventName;
    });
}

std::vector<RefPtr<EventListener>> EventDispatcher::sortedByDrawOrder(
    std::vector<RefPtr<EventListener>> listeners, bool byGlobalZ) const {
    std::unordered_map<const Node*, size_t> order;
    // The outgoing scene is numbered before the running one, so nodes of the running scene get
    // higher numbers and their listeners come first.
    for (Node* scene : Director::getInstance()->getScenesOnStage())
        numberDrawOrder(scene, order);
    auto drawIndex = [&](const EventListener& listener) -> size_t {
        auto it = order.find(listener.getAssociatedNode());
        // Zero marks a node that is not on stage; it sorts behind every numbered node with the
        // same global z.
        return it == order.end() ? 0 : it->second;
    };
    // The sort is stable, so listeners on the same node keep their incoming order, which is that
    // of registration.
    std::stable_sort(listeners.begin(), listeners.end(), [&](const auto& a, const auto& b) {
        const Node* nodeA = a->getAssociatedNode();
        const Node* nodeB = b->getAssociatedNode();
        if ((nodeA == nullptr) != (nodeB == nullptr))
            return nodeB == nullptr;  // node-bound first
        // Listeners without a node have no place in the drawing, so they run in order of
        // registration.
        if (!nodeA)
            return a->_order < b->_order;
        if (byGlobalZ && nodeA->getGlobalZOrder() != nodeB->getGlobalZOrder())
            return nodeA->getGlobalZOrder() > nodeB->getGlobalZOrder();
        return drawIndex(*a) > drawIndex(*b);
    });
    return listeners;
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> matching;
    for (const auto& listener : _listeners) {
        auto* custom = dynamic_cast<EventListenerCustom*>(listener.get());
        if (!custom || custom->getEventName() != eventName)
            continue;
        // Listeners bound to a node that is not running are left out; those without a node always
        // qualify.
        if (custom->getAssociatedNode() && !custom->getAssociatedNode()->isRunning())
            continue;
        matching.push_back(listener);
    }
    EventCustom event(eventName);
    for (const auto& listener : sortedByDrawOrder(std::move(matching), false)) {
        // An earlier callback may have removed this listener since the list was built.
        if (listener->isRegistered())
            static_cast<EventListenerCustom*>(listener.get())->invoke(&event);
    }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location) {
    if (phase == TouchPhase::Began) {
        // A new touch discards any claim left under a reused id.
        _claims.erase(touchId);
        std::vector<RefPtr<EventListener>> candidates;
        for (const auto& listener : _listeners) {
            auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener.get());
            if (touch && touch->getAssociatedNode() && touch->getAssociatedNode()->isRunning())
                candidates.push_back(listener);
        }
        auto touch = std::make_unique<Touch>(touchId, location);
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
        for (const auto& listener : sortedByDrawOrder(std::move(candidates), true)) {
            auto* oneByOne = static_cast<EventListenerTouchOneByOne*>(listener.get());
            if (!oneByOne->isRegistered() || !oneByOne->onTouchBegan)
                continue;
            // A listener that declines does not block the touch, even if it swallows touches. With
            // three candidates where the first declines and the second accepts and swallows, only
            // the second becomes a claimer and the third is never asked.
            if (!oneByOne->onTouchBegan(touch.get()))
                continue;
            claimers.emplace_back(oneByOne);
            if (oneByOne->isSwallowTouches())
                break;
        }
        if (!claimers.empty())
            _claims[touchId] = {std::move(touch), std::move(claimers)};
        return;
    }

    auto claim = _claims.find(touchId);
    if (claim == _claims.end())
        return;
    Touch* touch = claim->second.first.get();
    touch->moveTo(location);
    // Copied because a handler may change _claims, for example by removing all listeners.
    const auto claimers = claim->second.second;
    std::unique_ptr<Touch> finished;
    if (phase != TouchPhase::Moved) {
        // An ended or cancelled touch gives up its claim before the handlers run, and this local
        // owner keeps the Touch valid until they have finished.
        finished = std::move(claim->second.first);
        _claims.erase(claim);
    }
    for (const auto& listener : claimers) {
        if (!listener->isRegistered())
            continue;
        const auto& handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                              : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                           : listener->onTouchCancelled;
        if (handler)
            handler(touch);
    }
}

}  // namespace engine
