/*
 * Keeps a tree of reference-counted nodes and drives their life cycle: a child added to a running
 * parent is entered, a child removed from one is exited, and these calls travel down the subtree.
 * A parent retains its children, while a child only points back. Actions, callbacks and listeners
 * are held by the Director's managers under the node's address, so the node forwards to them,
 * pauses actions and callbacks on exit and drops everything in cleanup or at the latest in the
 * destructor. Coordinate conversion follows the parent chain.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Numbers only grow, so the higher of two marks the child that was added or reordered later.
unsigned long nextOrderOfArrival() {
    static unsigned long counter = 0;
    return ++counter;
}

Scheduler& scheduler() {
    return *Director::getInstance()->getScheduler();
}
ActionManager& actions() {
    return *Director::getInstance()->getActionManager();
}

}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::~Node() {
    // A node released without cleanup must not leave callbacks that point at it.
    if (Director::exists()) {
        actions().removeAllActionsFromTarget(this);
        scheduler().unscheduleAllForTarget(this);
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    for (Node* child : _children) {
        // A child that someone else retains outlives this node, so its back pointer is cleared
        // before the release.
        child->_parent = nullptr;
        child->release();
    }
}

void Node::setLocalZOrder(int z) {
    _localZOrder = z;
    // The new number moves the node behind its siblings of equal z, even when z itself did not
    // change. With A and B both at 0, A->setLocalZOrder(0) gives B, A.
    _orderOfArrival = nextOrderOfArrival();
    if (_parent)
        _parent->sortChildren();
}

// Lowest z comes first and ties go by arrival. The lookups and the life cycle calls walk the
// children in this order.
void Node::sortChildren() {
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder)
            return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child)
        return;
    // Set before the child is added, so its onEnter already sees the tag.
    child->_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child)
        return;
    child->_name = name;
    addChild(child, localZOrder);
}

// The other overloads end here. A null child or the node itself is ignored, and a child must leave
// its old parent before it can be added.
void Node::addChild(Node* child, int localZOrder) {
    if (!child || child == this)
        return;
    if (child->_parent) {
        logError("Node::addChild: the child already has a parent");
        return;
    }
    child->retain();
    insertChild(child, localZOrder);
    // Under a running parent the child has missed onEnter and gets it now. If the parent's
    // transition is still under way, the child's second call comes later, from the parent's own
    // onEnterTransitionDidFinish.
    if (_running) {
        child->onEnter();
        if (_transitionFinished)
            child->onEnterTransitionDidFinish();
    }
}

// Links and sorts only; the reference that the parent holds was taken by addChild.
void Node::insertChild(Node* child, int localZOrder) {
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    _children.push_back(child);
    sortChildren();
}

// Looks at direct children only. Among equal names the one earliest in z order wins.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag)
            return child;
    }
    return nullptr;
}

namespace {

// Tests a node's direct children before going below them. True from the callback ends the whole
// search, as each level passes it up at once.
bool searchSubtree(const Node& node, const std::string& name, const std::function<bool(Node*)>& callback) {
    for (Node* child : node.getChildren()) {
        if (child->getName() == name && callback(child))
            return true;
    }
    for (Node* child : node.getChildren()) {
        if (searchSubtree(*child, name, callback))
            return true;
    }
    return false;
}

}  // namespace

// "door" matches direct children, "//door" matches descendants at any depth; the node itself is
// not tested. The callback returns true to stop.
void Node::enumerateChildren(const std::string& pattern, const std::function<bool(Node*)>& callback) const {
    if (pattern.rfind("//", 0) == 0) {
        searchSubtree(*this, pattern.substr(2), callback);
        return;
    }
    const auto children = _children;  // the callback may change the tree
    for (Node* child : children) {
        if (child->_name == pattern && callback(child))
            return;
    }
}

Node* Node::findChild(const std::string& pattern) const {
    Node* found = nullptr;
    enumerateChildren(pattern, [&](Node* node) {
        found = node;
        return true;
    });
    return found;
}

// The child must be in _children, since erasing the end iterator is undefined. The exit calls and
// cleanup run while the child still has its parent, and release comes last because it may destroy
// the child.
void Node::detachChild(Node* child, bool cleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    child->_parent = nullptr;
    _children.erase(std::find(_children.begin(), _children.end(), child));
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent)
        _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || std::find(_children.begin(), _children.end(), child) == _children.end())
        return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The list is read afresh on each turn, so exit handlers may change it while it is being
    // emptied.
    while (!_children.empty())
        detachChild(_children.back(), cleanup);
}

void Node::onEnter() {
    _transitionFinished = false;
    // Set before the loop, so a child that a handler adds meanwhile is entered by addChild.
    _running = true;
    resume();
    const auto children = _children;
    for (Node* child : children) {
        // Handlers may have removed a child from the copied list, or removed it and added it
        // again, in which case it has been entered already.
        if (child->_parent == this && !child->_running)
            child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    _transitionFinished = true;
    const auto children = _children;
    for (Node* child : children) {
        if (child->_parent == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    const auto children = _children;
    for (Node* child : children) {
        if (child->_parent == this)
            child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Actions and callbacks are only paused here, so a node that is entered again carries on with
    // them through resume.
    pause();
    _running = false;
    const auto children = _children;
    for (Node* child : children) {
        if (child->_parent == this && child->_running)
            child->onExit();
    }
}

// Reaches the whole subtree whether or not it is running, and drops for good what onExit merely
// pauses.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    const auto children = _children;
    for (Node* child : children)
        child->cleanup();
}

void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

Action* Node::runAction(Action* action) {
    // On a node that is not running the action starts paused and waits for the resume in onEnter.
    // The schedule calls pass the same flag.
    actions().addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) {
    actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(Scheduler::Callback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    // The lambda holds a bare this, so the entry must not outlive the node; the destructor removes
    // it at the latest.
    scheduler().scheduleUpdate(
        this, [this](float dt) { update(dt); }, !_running);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

// The anchor as an offset from the lower corner in unscaled units: (0.5, 0.5) on a 200 by 100 node
// gives (100, 50).
Vec2 Node::anchorInPoints() const {
    if (_ignoreAnchorPoint)
        return {};
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

// The box is in the parent's coordinates. A negative scale puts x1 left of x0, hence min and abs:
// position 100, width 50, anchor 0 and scale -1 give 100 and 50, so a box from 50 with width 50.
Rect Node::getBoundingBox() const {
    const Vec2 anchor = anchorInPoints();
    float x0 = _position.x - anchor.x * _scaleX;
    float y0 = _position.y - anchor.y * _scaleY;
    float x1 = x0 + _contentSize.width * _scaleX;
    float y1 = y0 + _contentSize.height * _scaleY;
    return Rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    const Vec2 anchor = anchorInPoints();
    // The anchor is the point that lands on the position and scaling spreads out from it. With
    // position 100, anchor 20 and scale 2, local 30 becomes 100 + 10 * 2 = 120.
    Vec2 inParent(_position.x + (local.x - anchor.x) * _scaleX, _position.y + (local.y - anchor.y) * _scaleY);
    return _parent ? _parent->convertToWorldSpace(inParent) : inParent;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    // Undoes convertToWorldSpace from the root down, so the parents come first. In the same
    // example 120 goes back to 20 / 2 + 20 = 30.
    Vec2 inParent = _parent ? _parent->convertToNodeSpace(world) : world;
    const Vec2 anchor = anchorInPoints();
    // A zero scale has no inverse; 1 keeps the division finite.
    const float sx = _scaleX == 0 ? 1 : _scaleX;
    const float sy = _scaleY == 0 ? 1 : _scaleY;
    return {(inParent.x - _position.x) / sx + anchor.x, (inParent.y - _position.y) / sy + anchor.y};
}

Vec2 Node::getWorldPosition() const {
    return convertToWorldSpace(anchorInPoints());
}

}  // namespace engine
