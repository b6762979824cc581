#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace engine {

class Action;

// Scene-graph node.
//
// Sections: properties; children and lookup; lifecycle; actions; timers; geometry.
//
// Lifetimes: a parent retains its children. Removal cleans up by default: the node's actions,
// timers and node-bound listeners go for good. A node that leaves the stage without cleanup only
// pauses them. Actions and timers started on a node that is not on the stage start paused and
// begin when it enters. Hidden nodes keep running: visibility pauses nothing.
class Node : public Ref {
public:
    static Node* create();
    Node() = default;
    ~Node() override;
    virtual bool init() { return true; }

    // Properties.
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    int getLocalZOrder() const { return _localZOrder; }
    void setLocalZOrder(int z);
    float getGlobalZOrder() const { return _globalZOrder; }
    void setGlobalZOrder(float z) { _globalZOrder = z; }
    bool isVisible() const { return _visible; }
    virtual void setVisible(bool visible) { _visible = visible; }
    const Vec2& getPosition() const { return _position; }
    virtual void setPosition(const Vec2& position) { _position = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
    const Size& getContentSize() const { return _contentSize; }
    virtual void setContentSize(const Size& size) { _contentSize = size; }
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    void setScale(float scale) { _scaleX = _scaleY = scale; }
    void setScale(float scaleX, float scaleY) { _scaleX = scaleX, _scaleY = scaleY; }
    void setScaleX(float scale) { _scaleX = scale; }
    void setScaleY(float scale) { _scaleY = scale; }
    // Rotation about the vertical axis: 180 mirrors the node. Visual only.
    float getRotationSkewY() const { return _rotationY; }
    void setRotationSkewY(float degrees) { _rotationY = degrees; }
    std::uint8_t getOpacity() const { return _opacity; }
    virtual void setOpacity(std::uint8_t opacity) { _opacity = opacity; }
    const Color4B& getColor() const { return _color; }
    void setColor(const Color4B& color) { _color = color; }

    // Children and lookup. Children are kept ordered by local z, equal z in order of arrival.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return _parent; }
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByName(const std::string& name) const;  // direct children only
    Node* getChildByTag(int tag) const;
    template <class T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // A name that begins with "//" searches the whole subtree: first the direct children in
    // order, then each child's subtree the same way. Otherwise only direct children. The callback
    // returns true to stop.
    void enumerateChildren(const std::string& pattern, const std::function<bool(Node*)>& callback) const;
    Node* findChild(const std::string& pattern) const;
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);

    // Lifecycle, propagated to the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return _running; }
    void pause();
    void resume();

    // Actions.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers. A member-function timer is keyed by the member function itself, so two distinct
    // functions are two timers and a virtual override shares the base's timer.
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0, unsigned repeat = Scheduler::kRepeatForever,
                  float delay = 0) {
        static_assert(std::is_base_of_v<Node, T>);
        schedule([this, selector](float dt) { (static_cast<T*>(this)->*selector)(dt); }, interval, repeat,
                 delay, selectorKey(selector));
    }
    template <class T>
    void unschedule(void (T::*selector)(float)) {
        unschedule(selectorKey(selector));
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isScheduled(selectorKey(selector));
    }
    void schedule(Scheduler::Callback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(Scheduler::Callback callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
    }
    void scheduleOnce(Scheduler::Callback callback, float delay, const std::string& key) {
        schedule(std::move(callback), 0, 0, delay, key);
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame hook: update(dt) every tick while on the stage.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float) {}

    // Geometry. Parent space: position + scale * (local - anchor * size).
    Rect getBoundingBox() const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 getWorldPosition() const;  // of the anchor point

protected:
    // Scenes ignore their anchor point: their origin is always the bottom-left corner.
    bool _ignoreAnchorPoint = false;

private:
    template <class F>
    static std::string selectorKey(F selector) {
        std::string key("\0sel:", 5);
        key.append(reinterpret_cast<const char*>(&selector), sizeof selector);
        return key;
    }
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void sortChildren();
    Vec2 anchorInPoints() const;

    std::string _name;
    int _tag = -1;
    int _localZOrder = 0;
    unsigned long _orderOfArrival = 0;
    float _globalZOrder = 0;
    bool _visible = true;
    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1;
    float _scaleY = 1;
    float _rotationY = 0;
    std::uint8_t _opacity = 255;
    Color4B _color;
    bool _running = false;
    bool _transitionFinished = false;
    Node* _parent = nullptr;
    std::vector<Node*> _children;
};

}  // namespace engine
