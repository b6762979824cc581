#include "ChromiumPage.h"

#include <cmath>

#include "engine/Base64.h"
#include "engine/ChromiumBrowser.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr float kCssPixelsPerUnit = 0.5f;
// How often a page on the screen on the real clock is drawn afresh without a change of ours: its
// own animations, a fling that goes on scrolling.
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
constexpr const char* kBinding = "sparvoInterfaceCall";
// How far a touch moves, in design units, before it drags the page rather than clicks.
constexpr float kDragSlop = 12;

picojson::value number(double value) {
    return picojson::value(value);
}

std::string text(const picojson::object& object, const char* name) {
    auto found = object.find(name);
    return found != object.end() && found->second.is<std::string>() ? found->second.get<std::string>() : "";
}

// A link into the interface scheme is taken from the page before the browser tries it: the
// browser would hand it to the desktop and stop taking input while it waits.
std::string interfaceLinkCatcher(const std::string& scheme) {
    return "document.addEventListener('click',function(e){var a=e.target&&e.target.closest?"
           "e.target.closest('a[href]'):null;if(a&&a.protocol===" +
           picojson::value(scheme + ":").serialize() + "){e.preventDefault();" + kBinding +
           "(a.href);}},true);";
}

picojson::object mouse(const char* type, const Vec2& point) {
    return {{"type", picojson::value(type)},
            {"x", number(point.x * kCssPixelsPerUnit)},
            {"y", number(point.y * kCssPixelsPerUnit)},
            {"button", picojson::value("left")},
            {"clickCount", number(1)}};
}

}  // namespace

ChromiumPage::ChromiumPage(ChromiumBrowser* browser, DevToolsPipe* pipe, std::string interfaceScheme,
                           Events events)
    : _browser(browser), _pipe(pipe), _scheme(std::move(interfaceScheme)), _events(std::move(events)) {
    if (_pipe)
        create();
}

ChromiumPage::~ChromiumPage() {
    if (!_browser)
        return;
    if (_pipe && !_target.empty())
        _pipe->send("Target.closeTarget", {{"targetId", picojson::value(_target)}}, "");
    _browser->forget(this);
}

void ChromiumPage::detach() {
    _browser = nullptr;
    _pipe = nullptr;
    _opening = false;
    _loading = false;
    _pictureDue = false;
    _pictureInFlight = false;
    _unanswered = 0;
    _inputUnanswered = 0;
    _waiting.clear();
    _heldInput.clear();
}

void ChromiumPage::create() {
    DevToolsPipe* pipe = _pipe;
    std::weak_ptr<int> alive = _alive;
    pipe->send("Target.createTarget", {{"url", picojson::value("about:blank")}}, "",
               [this, pipe, alive](const picojson::object& result, const std::string& error) {
                   const std::string target = text(result, "targetId");
                   if (alive.expired()) {
                       // The view went before its tab came.
                       if (!target.empty())
                           pipe->send("Target.closeTarget", {{"targetId", picojson::value(target)}}, "");
                       return;
                   }
                   if (target.empty()) {
                       logError("web view: the browser made no tab: %s", error.c_str());
                       _opening = false;
                       if (_loading)
                           endLoad(false, "no tab");
                       return;
                   }
                   _target = target;
                   pipe->send("Target.attachToTarget",
                              {{"targetId", picojson::value(target)}, {"flatten", picojson::value(true)}}, "",
                              [this, alive](const picojson::object& attachedTo, const std::string& why) {
                                  if (alive.expired())
                                      return;
                                  const std::string session = text(attachedTo, "sessionId");
                                  if (session.empty()) {
                                      logError("web view: the browser's tab took no commands: %s",
                                               why.c_str());
                                      _opening = false;
                                      if (_loading)
                                          endLoad(false, "no tab");
                                      return;
                                  }
                                  attached(session);
                              });
               });
}

// The view's own commands wait until the tab's set-up has been answered: the browser runs commands
// of different domains side by side, and a page loaded before its events are on is never heard of.
void ChromiumPage::attached(const std::string& session) {
    _session = session;
    std::vector<Command> setUp;
    // Headless Chromium draws a tab in the back only when it feels like it; the newest view is in front.
    setUp.push_back({"Page.bringToFront", {}, {}});
    setUp.push_back({"Page.enable", {}, {}});
    setUp.push_back({"Network.enable", {}, {}});
    setUp.push_back({"Runtime.enable", {}, {}});
    setUp.push_back({"Runtime.addBinding", {{"name", picojson::value(kBinding)}}, {}});
    setUp.push_back({"Page.addScriptToEvaluateOnNewDocument",
                     {{"source", picojson::value(interfaceLinkCatcher(_scheme))}},
                     {}});
    auto unanswered = std::make_shared<size_t>(setUp.size());
    for (Command& next : setUp) {
        next.reply = [this, unanswered](const picojson::object&, const std::string&) {
            if (--*unanswered == 0)
                ready();
        };
        send(std::move(next));
    }
}

void ChromiumPage::ready() {
    _opening = false;
    applyMetrics();
    // What the view asked for before the tab was there, in its order.
    std::deque<Command> waiting = std::move(_waiting);
    _waiting.clear();
    for (Command& next : waiting)
        send(std::move(next));
}

void ChromiumPage::command(const std::string& method, picojson::object params, DevToolsPipe::Reply reply) {
    Command next{method, std::move(params), std::move(reply)};
    if (_opening) {
        if (_pipe)
            _waiting.push_back(std::move(next));
        return;
    }
    if (!_session.empty())
        send(std::move(next));
}

void ChromiumPage::send(Command next) {
    if (!_pipe)
        return;
    ++_unanswered;
    std::weak_ptr<int> alive = _alive;
    _pipe->send(next.method, std::move(next.params), _session,
                [this, alive, reply = std::move(next.reply)](const picojson::object& result,
                                                             const std::string& error) {
                    if (alive.expired())
                        return;
                    --_unanswered;
                    if (reply)
                        reply(result, error);
                });
}

void ChromiumPage::applyMetrics() {
    if (_opening || _session.empty() || _size.width <= 0 || _size.height <= 0)
        return;
    command("Emulation.setDeviceMetricsOverride",
            {{"width", number(std::lround(_size.width * kCssPixelsPerUnit))},
             {"height", number(std::lround(_size.height * kCssPixelsPerUnit))},
             {"deviceScaleFactor", number(_pixelScale / kCssPixelsPerUnit)},
             {"mobile", picojson::value(true)}});
    _pictureDue = true;
}

void ChromiumPage::resize(const Size& size, float pixelScale) {
    _size = size;
    _pixelScale = pixelScale > 0 ? pixelScale : 1;
    applyMetrics();
}

void ChromiumPage::load(const std::string& url) {
    _url = url;
    _loading = true;
    _status = 0;
    const int number = ++_loadNumber;
    if (!_pipe || (!_opening && _session.empty())) {
        endLoad(false, "no browser");
        return;
    }
    command("Page.navigate", {{"url", picojson::value(url)}},
            [this, number](const picojson::object& result, const std::string& error) {
                if (number != _loadNumber || !_loading)
                    return;
                const std::string failure = error.empty() ? text(result, "errorText") : error;
                if (!failure.empty())
                    endLoad(false, failure);
            });
}

void ChromiumPage::endLoad(bool loaded, const std::string& why) {
    _loading = false;
    _pictureDue = true;
    if (!loaded)
        log(LogLevel::Warning, "web view: %s did not load (%s)", _url.c_str(), why.c_str());
    if (_events.loadEnded)
        _events.loadEnded(_url, loaded);
}

void ChromiumPage::evaluate(const std::string& script) {
    command("Runtime.evaluate", {{"expression", picojson::value(script)}},
            [this](const picojson::object&, const std::string&) { _pictureDue = true; });
}

// A finger as the page takes it: a touch that stays put is a click, one that moves drags the page
// along. Mouse input answers once the page has handled it, the click's link with it, so a run on
// the virtual clock sees its effect at the same frame every time.
void ChromiumPage::touch(TouchPhase phase, const Vec2& point) {
    switch (phase) {
        case TouchPhase::Began:
            _touchStart = _touchLast = point;
            _dragging = false;
            break;
        case TouchPhase::Moved:
            if (!_dragging && std::hypot(point.x - _touchStart.x, point.y - _touchStart.y) > kDragSlop)
                _dragging = true;
            if (_dragging) {
                scroll(point, _touchLast.x - point.x, _touchLast.y - point.y);
                _touchLast = point;
            }
            break;
        case TouchPhase::Ended:
            if (!_dragging) {
                input(mouse("mousePressed", point));
                input(mouse("mouseReleased", point));
            }
            break;
        case TouchPhase::Cancelled:
            _dragging = false;
            break;
    }
}

void ChromiumPage::scroll(const Vec2& point, float deltaX, float deltaY) {
    input({{"type", picojson::value("mouseWheel")},
           {"x", number(point.x * kCssPixelsPerUnit)},
           {"y", number(point.y * kCssPixelsPerUnit)},
           {"deltaX", number(deltaX * kCssPixelsPerUnit)},
           {"deltaY", number(deltaY * kCssPixelsPerUnit)}});
}

// Input and screenshots take turns: the browser now and then drops a click that comes while it
// takes a picture.
void ChromiumPage::input(picojson::object mouseEvent) {
    if (_pictureInFlight) {
        _heldInput.push_back(std::move(mouseEvent));
        return;
    }
    ++_inputUnanswered;
    command("Input.dispatchMouseEvent", std::move(mouseEvent),
            [this](const picojson::object&, const std::string&) {
                --_inputUnanswered;
                _pictureDue = true;
            });
}

void ChromiumPage::onEvent(const std::string& method, const picojson::object& params) {
    if (method == "Page.loadEventFired") {
        if (_loading)
            endLoad(_status < 400, "status " + std::to_string(_status));
    } else if (method == "Network.responseReceived") {
        // The main document's answer; the tab's main frame carries the target's id.
        if (text(params, "type") != "Document" || text(params, "frameId") != _target)
            return;
        auto response = params.find("response");
        if (response != params.end() && response->second.is<picojson::object>() &&
            response->second.contains("status") && response->second.get("status").is<double>())
            _status = static_cast<int>(response->second.get("status").get<double>());
    } else if (method == "Runtime.bindingCalled") {
        if (text(params, "name") == kBinding && _events.interfaceCall)
            _events.interfaceCall(text(params, "payload"));
    } else if (method == "Page.frameRequestedNavigation") {
        // A script's own navigation into the scheme; links are caught in the page.
        const std::string url = text(params, "url");
        if (url.rfind(_scheme + ":", 0) == 0 && _events.interfaceCall)
            _events.interfaceCall(url);
    }
}

void ChromiumPage::takePictureIfDue() {
    if (_opening || _session.empty() || _pictureInFlight || _loading || _inputUnanswered > 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (_shown && !Clock::getInstance().isVirtual() && now - _pictureTakenAt > kRedrawEvery)
        _pictureDue = true;
    if (!_pictureDue)
        return;
    _pictureDue = false;
    _pictureInFlight = true;
    _pictureTakenAt = now;
    command("Page.captureScreenshot", {{"format", picojson::value("png")}},
            [this](const picojson::object& result, const std::string& error) {
                _pictureInFlight = false;
                std::vector<picojson::object> held = std::move(_heldInput);
                _heldInput.clear();
                for (picojson::object& mouseEvent : held)
                    input(std::move(mouseEvent));
                auto png = base64Decode(text(result, "data"));
                Image* image = Image::create();
                if (!png || !image->initWithImageData(png->data(), png->size())) {
                    logError("web view: no picture of %s: %s", _url.c_str(), error.c_str());
                    return;
                }
                _picture = Texture2D::createWithImage(image);
            });
}

bool ChromiumPage::isIdle() const {
    if (!_pipe)
        return true;
    return !_opening && _waiting.empty() && _heldInput.empty() && _unanswered == 0 && !_loading &&
           !_pictureDue && !_pictureInFlight;
}

}  // namespace engine
