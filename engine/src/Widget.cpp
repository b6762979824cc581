#include "engine/Widget.h"

#include "engine/Director.h"

namespace engine {

Widget* Widget::create() { return createAutoreleased<Widget>(); }

Widget::Widget() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Widget::~Widget() {
    if (_touchListener) {
        if (Director::exists()) Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        dispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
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
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool Widget::hitTest(const Vec2& point) const {
    if (!_enabled || !isTouchEnabled() || !isVisibleInTree()) return false;
    const Vec2 local = convertToNodeSpace(point);
    return Rect(0, 0, getContentSize().width, getContentSize().height).containsPoint(local);
}

void Widget::emit(TouchEventType type) {
    RefPtr<Widget> keepAlive(this);  // a handler may remove this widget
    if (_touchCallback) _touchCallback(this, type);
    if (type == TouchEventType::ENDED && _clickCallback) _clickCallback(this);
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!hitTest(touch->getLocation())) return false;
    _highlighted = true;
    emit(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    _highlighted = hitTest(touch->getLocation());
    emit(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    const bool inside = hitTest(touch->getLocation());
    _highlighted = false;
    emit(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch*) {
    _highlighted = false;
    emit(TouchEventType::CANCELED);
}

Layout* Layout::create() { return createAutoreleased<Layout>(); }

Button* Button::create() { return createAutoreleased<Button>(); }

Button::Button() { setTouchEnabled(true); }

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    _normal = normal;
    _pressed = pressed;
    _disabled = disabled;
}

Text* Text::create() { return createAutoreleased<Text>(); }

Text* Text::create(const std::string& text, float fontSize) {
    Text* label = create();
    label->setString(text);
    label->setFontSize(fontSize);
    return label;
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadow = {true, color, offset, blurRadius};
}

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& imageFile) {
    ImageView* view = create();
    view->loadTexture(imageFile);
    return view;
}

}  // namespace engine
