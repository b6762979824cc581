#pragma once

#include <engine/Node.h>
#include <engine/Widget.h>

#include <cstdint>
#include <functional>
#include <string>

class SoundManager;

// Binds code to one button of a studio scene file: the pressed look (half opacity, 5 units lower),
// a push sound and one callback per touch phase. After a handled tap the application-wide tap
// guard stays closed for the release interval, and no ended or cancelled callback runs anywhere.
// Never added to the scene graph: the adapter that owns it keeps it alive.
class ButtonKell : public engine::Node {
public:
    using TouchEventType = engine::Widget::TouchEventType;
    using Callback = std::function<void(engine::Ref* sender, TouchEventType type)>;

    ENGINE_CREATE_FUNC(ButtonKell)

    // Binds the first button widget that the child search finds for `name` under `root`; false
    // (and nothing bound) when none matches.
    bool setBaseProc(engine::Node* root, const std::string& name);
    void setPushSE(const std::string& file);
    void setCallFunc(Callback began, Callback moved, Callback ended, Callback cancelled);
    void attachCallafunc(TouchEventType phase, Callback callback);
    void setReleaseInterval(float seconds) { releaseInterval = seconds; }
    // Searched again by name under the root: the root's tree owns the widget.
    engine::Widget* getButton() const;
    // Forgets the root and the callbacks, for a button that outlives the owner of its binding.
    void detach();

    void pushBtn(engine::Ref* sender, TouchEventType phase);
    void releaseBtn();
    // Opens the tap guard at once.
    static void initBtn() { ended = false; }

private:
    void applyPressedLook(engine::Node* button) const;
    void restoreLook(engine::Node* button) const;
    Callback& callbackFor(TouchEventType phase);

    // The tap guard, shared by every button of the application.
    inline static bool ended = false;

    engine::Node* root = nullptr;  // not owned
    std::string buttonName;
    std::string pushSE;
    std::uint8_t savedOpacity = 255;
    float savedY = 0;
    float releaseInterval = 0;
    SoundManager* soundManager = nullptr;
    Callback began, moved, endedCallback, cancelled;
};
