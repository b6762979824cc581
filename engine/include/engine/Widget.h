#pragma once

#include <functional>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Picture.h"

namespace engine {

// A node that takes touches. A touch hits it when it and all its ancestors are visible, it is
// enabled and touch-enabled, and the point lies in its rectangle (edges included) and in the
// rectangle of every clipping layout above it. Ended means released inside, cancelled means
// released outside. Widgets swallow the touches they take, and tell the nearest widget above them
// about each phase, so that a list view sees the taps and drags on its rows.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL, PLIST };  // a file through the search paths, or a frame name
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
    // A touch phase seen by a widget below this one; by default handed further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType type, Touch* touch);

private:
    void emit(TouchEventType type, Touch* touch);

    bool _enabled = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    EventListenerTouchOneByOne* _touchListener = nullptr;  // retained
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
};

// A widget laid out by size alone: rows, touch layers, collision areas, blockers. A clipping
// layout hides, and keeps touches from, whatever of its children lies outside it.
class Layout : public Widget {
public:
    static Layout* create();
    void setBackGroundColor(const Color4B& color) { _background = color; }
    const Color4B& getBackGroundColor() const { return _background; }
    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const { return _clipping; }

private:
    Color4B _background{0, 0, 0, 0};
    bool _clipping = false;
};

// Faces for the normal, pressed and disabled looks; the content size follows the normal face
// unless a size of its own was set with ignoreContentAdaptWithSize(false).
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    Button();
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalTexture() const { return _normal.getName(); }
    const std::string& getPressedTexture() const { return _pressed.getName(); }
    const std::string& getDisabledTexture() const { return _disabled.getName(); }
    // The face to draw now: disabled, pressed while held, else normal (falling back to normal).
    const Picture& getCurrentFace() const;
    void ignoreContentAdaptWithSize(bool ignore) { _adaptToFace = ignore; }

private:
    Picture _normal, _pressed, _disabled;
    bool _adaptToFace = true;
};

struct TextShadow {
    bool enabled = false;
    Color4B color{0, 0, 0, 255};
    Size offset{2, -2};
    int blurRadius = 0;
};

enum class TextHAlignment { LEFT, CENTER };

// A text with a content size of its own is drawn fitted into that box (TextFit), never smaller than
// kSmallestFittedFontSize, the house style's notes and times.
class Text : public Widget {
public:
    static constexpr float kSmallestFittedFontSize = 22;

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
    // Where the lines sit across the text's box; they are centred up and down.
    void setTextHorizontalAlignment(TextHAlignment alignment) { _hAlignment = alignment; }
    TextHAlignment getTextHorizontalAlignment() const { return _hAlignment; }

private:
    std::string _text;
    Color4B _textColor;
    float _fontSize = 24;
    TextShadow _shadow;
    TextHAlignment _hAlignment = TextHAlignment::CENTER;
};

// Takes the pixel size of its picture unless a size of its own was set with
// ignoreContentAdaptWithSize(false).
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFile, TextureResType type = TextureResType::LOCAL);
    void loadTexture(const std::string& imageFile, TextureResType type = TextureResType::LOCAL);
    void loadTexture(Texture2D* texture) { show(Picture::fromTexture(texture)); }
    const std::string& getImageFile() const { return _picture.getName(); }
    Texture2D* getTexture() const { return _picture.getTexture(); }
    const Picture& getPicture() const { return _picture; }
    void ignoreContentAdaptWithSize(bool ignore) { _adaptToPicture = ignore; }

private:
    void show(Picture picture);

    Picture _picture;
    bool _adaptToPicture = true;
};

}  // namespace engine
