/*
 * Gives scene nodes touch handling and builds layouts, buttons, texts and image views on it. A
 * touch-enabled widget owns one touch listener, whose callbacks call the onTouch methods. A touch
 * is claimed only if hitTest accepts it; from then on each step updates the highlight and goes
 * through emit, which runs the widget's own callbacks and then offers the event to the nearest
 * widget above. The listener's callbacks hold a bare pointer to the widget, so it must be
 * unregistered before the widget is gone.
 */
#include "engine/Widget.h"

#include "engine/Director.h"

namespace engine {

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

Widget::Widget() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Widget::~Widget() {
    // The dispatcher is asked to drop the listener only while the director exists; the widget's
    // own reference is given back in either case.
    if (_touchListener) {
        if (Director::exists())
            Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled())
        return;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        dispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    // The widget keeps the pointer beyond this call, so it takes a reference; the matching
    // releases are in the disabling branch and the destructor.
    _touchListener->retain();
    _touchListener->setSwallowTouches(_swallowTouches);
    _touchListener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    _touchListener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    _touchListener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    _touchListener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Widget::onEnter() {
    Node::onEnter();
    // A cleanup (removal from a parent) drops node-bound listeners; a re-added widget takes touches again.
    if (_touchListener && !_touchListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener,
                                                                                              this);
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener)
        _touchListener->setSwallowTouches(swallow);
}

// One hidden ancestor is enough to hide the widget, whatever its own flag says.
bool Widget::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

namespace {

bool insideNode(const Node& node, const Vec2& world) {
    // Testing in the node's own space lets the plain content rectangle serve even when the node is
    // moved, scaled or rotated.
    const Vec2 local = node.convertToNodeSpace(world);
    return Rect(0, 0, node.getContentSize().width, node.getContentSize().height).containsPoint(local);
}

Widget* nearestWidgetAbove(const Node& node) {
    for (Node* parent = node.getParent(); parent; parent = parent->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(parent))
            return widget;
    }
    return nullptr;
}

Picture pictureFor(const std::string& name, Widget::TextureResType type) {
    if (name.empty())
        return {};
    return type == Widget::TextureResType::PLIST ? Picture::fromFrameName(name) : Picture::fromFile(name);
}

}  // namespace

bool Widget::hitTest(const Vec2& point) const {
    if (!_enabled || !isTouchEnabled() || !isVisibleInTree() || !insideNode(*this, point))
        return false;
    // Parts cut off by a clipping layout can't be touched: a button scrolled outside such a layout
    // is refused even though the point is inside the button.
    for (const Node* parent = getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<const Layout*>(parent);
        if (layout && layout->isClippingEnabled() && !insideNode(*layout, point))
            return false;
    }
    return true;
}

void Widget::emit(TouchEventType type, Touch* touch) {
    RefPtr<Widget> keepAlive(this);  // a handler may remove this widget
    if (_touchCallback)
        _touchCallback(this, type);
    // The click follows the ENDED callback and needs a release inside the widget, since
    // onTouchEnded turns one outside into CANCELED.
    if (type == TouchEventType::ENDED && _clickCallback)
        _clickCallback(this);
    propagateTouchEvent(type, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (Widget* above = nearestWidgetAbove(*this)) {
        RefPtr<Widget> keepAlive(above);
        above->interceptTouchEvent(type, this, touch);
    }
}

// By default the event climbs on, and each widget on the way gets the nearest widget below it as
// the sender, not the one first touched. An override that doesn't propagate ends the climb.
void Widget::interceptTouchEvent(TouchEventType type, Widget*, Touch* touch) {
    propagateTouchEvent(type, touch);
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!hitTest(touch->getLocation()))
        return false;
    _highlighted = true;
    emit(TouchEventType::BEGAN, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    // Sliding off the widget clears the highlight and sliding back restores it; MOVED is sent
    // either way.
    _highlighted = hitTest(touch->getLocation());
    emit(TouchEventType::MOVED, touch);
}

void Widget::onTouchEnded(Touch* touch) {
    // Disabling or hiding the widget during the touch also fails hitTest, so the release then
    // comes out as CANCELED.
    const bool inside = hitTest(touch->getLocation());
    _highlighted = false;
    emit(inside ? TouchEventType::ENDED : TouchEventType::CANCELED, touch);
}

void Widget::onTouchCancelled(Touch* touch) {
    _highlighted = false;
    emit(TouchEventType::CANCELED, touch);
}

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    button->loadTextures(normal, pressed, disabled, type);
    return button;
}

Button::Button() {
    setTouchEnabled(true);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    _normal = pictureFor(normal, type);
    _pressed = pictureFor(pressed, type);
    _disabled = pictureFor(disabled, type);
    // The size follows the normal face alone; the other two may differ without affecting it.
    if (_adaptToFace && _normal.isLoaded())
        setContentSize(_normal.getSize());
}

const Picture& Button::getCurrentFace() const {
    // Disabled wins over pressed. An empty disabled face falls through to the pressed test and
    // then to the normal face, which is returned even if it is empty.
    if (!isEnabled() && !_disabled.isEmpty())
        return _disabled;
    if (isHighlighted() && !_pressed.isEmpty())
        return _pressed;
    return _normal;
}

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, float fontSize) {
    Text* label = create();
    label->setString(text);
    label->setFontSize(fontSize);
    return label;
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadow = {true, color, offset, blurRadius};
}

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& imageFile, TextureResType type) {
    ImageView* view = create();
    view->loadTexture(imageFile, type);
    return view;
}

void ImageView::loadTexture(const std::string& imageFile, TextureResType type) {
    show(pictureFor(imageFile, type));
}

void ImageView::show(Picture picture) {
    _picture = std::move(picture);
    if (_adaptToPicture && _picture.isLoaded())
        setContentSize(_picture.getSize());
}

}  // namespace engine
