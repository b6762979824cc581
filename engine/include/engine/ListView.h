#pragma once

#include <functional>
#include <vector>

#include "engine/Widget.h"

namespace engine {

// A vertical list of rows, first at the top, with a margin between them. Rows that do not fit
// scroll; rows outside the view are neither drawn nor touched. A tap on a row (released without
// dragging) reports its index through the selection events; a drag scrolls and reports nothing.
// Taps reach the list whether the row itself takes touches or not.
class ListView : public Layout {
public:
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    static ListView* create();
    ListView();

    void pushBackCustomItem(Widget* item);
    void removeAllItems();
    const std::vector<Widget*>& getItems() const { return _items; }
    Widget* getItem(size_t index) const { return index < _items.size() ? _items[index] : nullptr; }
    long getIndex(const Widget* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _margin; }

    void addEventListener(Callback callback) { _callback = std::move(callback); }
    long getCurSelectedIndex() const { return _selectedIndex; }        // -1 before the first selection
    const Vec2& getTouchBeganPosition() const { return _touchBegan; }  // world units

    // 0 shows the first row at the top; the largest offset shows the last row at the bottom.
    float getScrollOffset() const { return _scroll; }
    float getMaxScrollOffset() const;
    void scrollTo(float offset);
    Node* getInnerContainer() const { return _container; }

    void setContentSize(const Size& size) override;

protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    void layoutItems();
    long itemAt(const Vec2& world) const;
    bool containsWorldPoint(const Vec2& world) const;
    void trackBegan(Touch* touch);
    void trackMoved(Touch* touch);
    void trackEnded(Touch* touch);

    Node* _container = nullptr;   // a child of this list
    std::vector<Widget*> _items;  // children of the container
    float _margin = 0;
    float _contentHeight = 0;
    float _scroll = 0;
    Callback _callback;
    long _selectedIndex = -1;
    long _pressedIndex = -1;
    bool _dragging = false;
    bool _tracking = false;
    Vec2 _touchBegan;
    const Touch* _lastMoveTouch = nullptr;
    Vec2 _lastMoveLocation;
};

}  // namespace engine
