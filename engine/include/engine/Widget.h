#pragma once

#include <functional>

#include "engine/Event.h"
#include "engine/Node.h"

namespace engine {

// A node that takes touches. A touch hits it when it and all its ancestors are visible, it is
// enabled and touch-enabled, and the point lies in its rectangle (edges included). Ended means
// released inside, cancelled means released outside. Widgets swallow the touches they take.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    Widget();
    ~Widget() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isHighlighted() const { return _highlighted; }

    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    // Point in world units.
    virtual bool hitTest(const Vec2& point) const;
    bool isVisibleInTree() const;

    void onEnter() override;

protected:
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

private:
    void emit(TouchEventType type);

    bool _enabled = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    EventListenerTouchOneByOne* _touchListener = nullptr;  // retained
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
};

// A widget laid out by size alone: rows, touch layers, collision areas, blockers.
class Layout : public Widget {
public:
    static Layout* create();
    void setBackGroundColor(const Color4B& color) { _background = color; }
    const Color4B& getBackGroundColor() const { return _background; }

private:
    Color4B _background{0, 0, 0, 0};
};

class Button : public Widget {
public:
    static Button* create();
    Button();
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    const std::string& getNormalTexture() const { return _normal; }
    const std::string& getPressedTexture() const { return _pressed; }
    const std::string& getDisabledTexture() const { return _disabled; }

private:
    std::string _normal, _pressed, _disabled;
};

struct TextShadow {
    bool enabled = false;
    Color4B color{0, 0, 0, 255};
    Size offset{2, -2};
    int blurRadius = 0;
};

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, float fontSize);
    void setString(const std::string& text) { _text = text; }
    const std::string& getString() const { return _text; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setFontSize(float size) { _fontSize = size; }
    float getFontSize() const { return _fontSize; }
    void enableShadow(const Color4B& color, const Size& offset, int blurRadius);
    void disableShadow() { _shadow.enabled = false; }
    const TextShadow& getShadow() const { return _shadow; }

private:
    std::string _text;
    Color4B _textColor;
    float _fontSize = 24;
    TextShadow _shadow;
};

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFile);
    void loadTexture(const std::string& imageFile) { _imageFile = imageFile; }
    const std::string& getImageFile() const { return _imageFile; }

private:
    std::string _imageFile;
};

}  // namespace engine
