#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Geometry.h"

namespace engine {

class Texture2D;

// One page of a browser, shown by a web view. Points and sizes are in the view's own design units,
// points from its top-left corner. The events run on the main thread, from the browser's poll.
class WebPage {
public:
    struct Events {
        // A load asked for with load() ended: true when the page is there.
        std::function<void(const std::string& url, bool loaded)> loadEnded;
        // The page navigated to an address of the interface scheme; it stays where it was.
        std::function<void(const std::string& url)> interfaceCall;
    };

    virtual ~WebPage() = default;

    virtual void load(const std::string& url) = 0;
    virtual void evaluate(const std::string& script) = 0;
    // pixelScale: frame pixels per design unit, so that the page is drawn as sharp as the frame.
    virtual void resize(const Size& size, float pixelScale) = 0;
    virtual void touch(TouchPhase phase, const Vec2& point) = 0;
    virtual void scroll(const Vec2& point, float deltaX, float deltaY) = 0;
    // Whether the view is on the screen now; told before every poll of the browser.
    virtual void setShown(bool shown) = 0;
    // What the page shows now; null while nothing is drawn yet.
    virtual Texture2D* picture() const = 0;
    // False for a page that is loaded but never drawn: the view then shows a box with the address.
    virtual bool drawsPictures() const = 0;
};

}  // namespace engine
