/*
 * Stacks widgets from top to bottom in a container that slides behind a clipped view, and tells
 * drags from taps. Touches come either to the list itself or through interceptTouchEvent() from
 * widgets inside it, and both routes feed the same tracking methods. A drag moves the container
 * through scrollTo(); a tap selects a row and calls the callback. Changes to rows, margin or size
 * run layoutItems(), which ends by applying the scroll offset again.
 */
#include "engine/ListView.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Further than this from the touch-began point, a touch is a drag, not a tap.
constexpr float kDragThreshold = 10;

}  // namespace

ListView* ListView::create() {
    return createAutoreleased<ListView>();
}

ListView::ListView() {
    setAnchorPoint(Vec2(0, 0));
    setClippingEnabled(true);
    _container = Node::create();
    addChild(_container);
}

void ListView::pushBackCustomItem(Widget* item) {
    // An item that already has a parent is ignored, as it can hang under only one node.
    if (!item || item->getParent())
        return;
    _container->addChild(item);
    _items.push_back(item);
    layoutItems();
}

void ListView::removeAllItems() {
    _items.clear();
    _container->removeAllChildren();
    // Both indexes would otherwise point at rows that are gone, or at new ones added later.
    _selectedIndex = -1;
    _pressedIndex = -1;
    layoutItems();
}

long ListView::getIndex(const Widget* item) const {
    auto found = std::find(_items.begin(), _items.end(), item);
    return found == _items.end() ? -1 : static_cast<long>(found - _items.begin());
}

void ListView::setItemsMargin(float margin) {
    _margin = margin;
    layoutItems();
}

void ListView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // layoutItems() uses the container unchecked, so a resize before it exists must stop here.
    if (_container)
        layoutItems();
}

float ListView::getMaxScrollOffset() const {
    // Rows 500 high in a view of 300 scroll by at most 200; rows that fit do not scroll.
    return std::max(0.0f, _contentHeight - getContentSize().height);
}

void ListView::scrollTo(float offset) {
    _scroll = std::clamp(offset, 0.0f, getMaxScrollOffset());
    const float viewHeight = getContentSize().height;
    const float containerHeight = std::max(viewHeight, _contentHeight);
    // The y axis points up. With a view of 300 and content of 500 the container sits at -200 for
    // offset 0, showing the top, and at 0 for offset 200, showing the end.
    _container->setPosition(0, viewHeight - containerHeight + _scroll);
}

void ListView::layoutItems() {
    _contentHeight = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        // The margin goes between rows only: three rows of 50 with a margin of 10 make 170.
        if (i > 0)
            _contentHeight += _margin;
        _contentHeight += _items[i]->getContentSize().height * std::abs(_items[i]->getScaleY());
    }
    // At least as high as the view, so that a few rows hang from its top and not its bottom.
    const float containerHeight = std::max(getContentSize().height, _contentHeight);
    _container->setContentSize(Size(getContentSize().width, containerHeight));
    float top = containerHeight;
    for (Widget* item : _items) {
        const Size size = item->getContentSize();
        const float sx = std::abs(item->getScaleX());
        const float sy = std::abs(item->getScaleY());
        const Vec2& anchor = item->getAnchorPoint();
        // A position places the anchor, not a corner. With top at 500, a row 50 high and an anchor
        // of 0.5, y is 475; with a margin of 10 the next row's top is 440.
        item->setPosition(anchor.x * size.width * sx, top - (1 - anchor.y) * size.height * sy);
        top -= size.height * sy + _margin;
    }
    // The content may have become shorter, so the old offset is clamped to the new range.
    scrollTo(_scroll);
}

long ListView::itemAt(const Vec2& world) const {
    // Converting into the container's space takes the scroll offset into account.
    const Vec2 local = _container->convertToNodeSpace(world);
    for (size_t i = 0; i < _items.size(); ++i) {
        // Hidden rows cannot be hit, though layoutItems() still leaves room for them.
        if (_items[i]->isVisible() && _items[i]->getBoundingBox().containsPoint(local))
            return static_cast<long>(i);
    }
    return -1;
}

void ListView::trackBegan(Touch* touch) {
    _tracking = true;
    _dragging = false;
    _touchBegan = touch->getLocation();
    _pressedIndex = itemAt(_touchBegan);
    // Cleared so that the first move of this touch is not taken for a repeat of an earlier one.
    _lastMoveTouch = nullptr;
}

bool ListView::containsWorldPoint(const Vec2& world) const {
    const Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, getContentSize().width, getContentSize().height).containsPoint(local);
}

void ListView::trackMoved(Touch* touch) {
    // A row that does not swallow lets the list hear the same move twice.
    if (!_tracking || (touch == _lastMoveTouch && touch->getLocation() == _lastMoveLocation))
        return;
    _lastMoveTouch = touch;
    _lastMoveLocation = touch->getLocation();
    const Vec2 fromStart = touch->getLocation() - _touchBegan;
    // A move of (6, 8) is exactly 10 away and still a tap. Once set, the flag stays for the whole
    // touch, even if the finger comes back.
    if (!_dragging && std::hypot(fromStart.x, fromStart.y) > kDragThreshold)
        _dragging = true;
    if (_dragging)
        scrollTo(_scroll + (touch->getLocation().y - touch->getPreviousLocation().y));
}

void ListView::trackEnded(Touch* touch) {
    if (!_tracking)
        return;
    _tracking = false;
    // A tap must end inside the visible list and on the row where it began; rows scrolled out of
    // view still have bounds that could match.
    const bool tap = !_dragging && _pressedIndex >= 0 && containsWorldPoint(touch->getLocation()) &&
                     itemAt(touch->getLocation()) == _pressedIndex;
    if (!tap)
        return;
    _selectedIndex = _pressedIndex;
    RefPtr<ListView> keepAlive(this);  // a handler may rebuild or remove the list
    if (_callback)
        _callback(this, EventType::ON_SELECTED_ITEM_START);
    // Tested again because the first call may have replaced or cleared the callback.
    if (_callback)
        _callback(this, EventType::ON_SELECTED_ITEM_END);
}

bool ListView::onTouchBegan(Touch* touch) {
    // A touch that the base class refuses is not tracked.
    if (!Layout::onTouchBegan(touch))
        return false;
    trackBegan(touch);
    return true;
}

void ListView::onTouchMoved(Touch* touch) {
    Layout::onTouchMoved(touch);
    trackMoved(touch);
}

void ListView::onTouchEnded(Touch* touch) {
    Layout::onTouchEnded(touch);
    trackEnded(touch);
}

void ListView::onTouchCancelled(Touch* touch) {
    Layout::onTouchCancelled(touch);
    // Ending the tracking here means that a cancelled touch selects nothing.
    _tracking = false;
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            trackBegan(touch);
            break;
        case TouchEventType::MOVED:
            trackMoved(touch);
            break;
        case TouchEventType::ENDED:
            trackEnded(touch);
            break;
        case TouchEventType::CANCELED:
            _tracking = false;
            break;
    }
    // Passed on after the list's own tracking, so the base class sees the touch as well.
    Layout::interceptTouchEvent(type, sender, touch);
}

}  // namespace engine
