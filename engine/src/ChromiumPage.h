#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "DevToolsPipe.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/WebPage.h"

namespace engine {

class ChromiumBrowser;

// One tab of the headless Chromium. The page is laid out at half the view's design units in CSS
// pixels (the 640-wide design screen is a phone's 320 CSS pixels) and drawn at the frame's pixels.
// Commands wait until the tab is attached; a load ends with the document's load event, or fails on
// a network error or an answer of 400 and above. Wheel distances are in design units too.
class ChromiumPage : public WebPage {
public:
    // No pipe: the browser did not start, and every load fails.
    ChromiumPage(ChromiumBrowser* browser, DevToolsPipe* pipe, std::string interfaceScheme, Events events);
    ~ChromiumPage() override;

    void load(const std::string& url) override;
    void evaluate(const std::string& script) override;
    void resize(const Size& size, float pixelScale) override;
    void touch(TouchPhase phase, const Vec2& point) override;
    void scroll(const Vec2& point, float deltaX, float deltaY) override;
    void setShown(bool shown) override { _shown = shown; }
    Texture2D* picture() const override { return _picture.get(); }
    bool drawsPictures() const override { return _pipe != nullptr; }

    // For the browser.
    const std::string& sessionId() const { return _session; }
    void onEvent(const std::string& method, const picojson::object& params);
    void takePictureIfDue();
    bool isIdle() const;
    void detach();

private:
    struct Command {
        std::string method;
        picojson::object params;
        DevToolsPipe::Reply reply;
    };
    void create();
    void attached(const std::string& session);
    void ready();
    void command(const std::string& method, picojson::object params, DevToolsPipe::Reply reply = {});
    void send(Command command);
    void applyMetrics();
    void endLoad(bool loaded, const std::string& why);
    void input(picojson::object mouseEvent);

    ChromiumBrowser* _browser;
    DevToolsPipe* _pipe;
    std::string _scheme;
    Events _events;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // replies check it before touching the page

    std::string _target;
    std::string _session;
    std::deque<Command> _waiting;  // until the tab is set up
    int _unanswered = 0;
    bool _opening = true;  // until the tab is set up

    Size _size;
    float _pixelScale = 1;
    std::string _url;
    int _loadNumber = 0;
    bool _loading = false;
    int _status = 0;

    Vec2 _touchStart;
    Vec2 _touchLast;
    bool _dragging = false;
    std::vector<picojson::object> _heldInput;  // while a picture is taken
    int _inputUnanswered = 0;

    bool _shown = false;
    bool _pictureDue = false;
    bool _pictureInFlight = false;
    std::chrono::steady_clock::time_point _pictureTakenAt{};
    RefPtr<Texture2D> _picture;
};

}  // namespace engine
