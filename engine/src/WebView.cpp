/*
 * Ties a node of the scene to a page of a browser: touches, wheel movement, loads and scripts go
 * to the page, and its events come back as callbacks. All views share one browser, held in a
 * static slot and polled by a frame listener, and a view gets its page at its first load. Page
 * events pass through the scheduler and find their view by id, so one that arrives after the view
 * is destroyed is dropped. Without a browser, loads and scripts are still recorded but reach no
 * page.
 */
#include "engine/WebView.h"

#include <algorithm>
#include <map>

#include "engine/Director.h"
#include "engine/ProcessState.h"
#include "engine/SurfaceLayer.h"
#include "engine/WebBrowser.h"

namespace engine {
namespace {

// A pollListener of 0 means that no frame listener is registered.
struct BrowserSlot {
    WebBrowser* browser = nullptr;
    int pollListener = 0;
};

BrowserSlot& browserSlot() {
    static BrowserSlot slot;
    return slot;
}

// Views by id, so that a page event queued for the next tick finds its view only if it still exists.
std::map<unsigned long, WebView*>& liveViews() {
    static std::map<unsigned long, WebView*> views;
    return views;
}

}  // namespace

WebView* WebView::create() {
    return createAutoreleased<WebView>();
}

WebView::WebView() {
    static unsigned long lastId = 0;
    // Ids are not reused, as an address could be, so an event queued for a destroyed view cannot
    // reach a newer one.
    _id = ++lastId;
    liveViews()[_id] = this;
    // The platform's view lies over the game and takes the touches on it before the game does.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) {
        // takesTouchAt must answer false for a view without a page, since _page is used unchecked
        // below.
        if (!takesTouchAt(touch->getLocation()))
            return false;
        _page->touch(TouchPhase::Began, toPage(touch->getLocation()));
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch) {
        // A touch taken at its start is followed even when it leaves the view, so the page is
        // tested here but not the position.
        if (_page)
            _page->touch(TouchPhase::Moved, toPage(touch->getLocation()));
    };
    listener->onTouchEnded = [this](Touch* touch) {
        if (_page)
            _page->touch(TouchPhase::Ended, toPage(touch->getLocation()));
    };
    listener->onTouchCancelled = [this](Touch* touch) {
        if (_page)
            _page->touch(TouchPhase::Cancelled, toPage(touch->getLocation()));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

WebView::~WebView() {
    liveViews().erase(_id);
}

void WebView::setBrowser(WebBrowser* browser) {
    static bool registered = false;
    if (!registered)
        ProcessState::onReset([] { browserSlot() = BrowserSlot{}; });
    registered = true;
    BrowserSlot& slot = browserSlot();
    Director* director = Director::getInstance();
    // The old listener holds a raw pointer to the old browser, so it must go before the browser is
    // replaced. Nothing here deletes a browser: the caller keeps it alive until it sets another or
    // null.
    if (slot.pollListener)
        director->removeFrameListener(slot.pollListener);
    slot = BrowserSlot{browser, 0};
    if (browser)
        slot.pollListener = director->addFrameListener([browser] {
            // Each page learns whether it is on screen before the browser is polled, so the poll
            // works with this frame's state.
            for (auto& [id, view] : liveViews()) {
                if (view->_page)
                    view->_page->setShown(view->isShownOnScreen());
            }
            browser->poll();
        });
}

WebBrowser* WebView::getBrowser() {
    return browserSlot().browser;
}

bool WebView::scrollAt(const Vec2& location, float deltaX, float deltaY) {
    // A dialog or a full-screen advertisement of the system over the page keeps the wheel from it.
    if (SurfaceLayer::getInstance().covers(location))
        return false;
    // Views are tried in order of id, and the first that takes the point gets the wheel.
    for (auto& [id, view] : liveViews()) {
        if (view->takesTouchAt(location)) {
            view->_page->scroll(view->toPage(location), deltaX, deltaY);
            return true;
        }
    }
    return false;
}

// With the scheme "app", "app:close" matches, while "app" alone and "apple:x" do not. An empty
// scheme matches nothing.
bool WebView::isInterfaceAddress(const std::string& url) const {
    return !_scheme.empty() && url.size() > _scheme.size() && url.compare(0, _scheme.size(), _scheme) == 0 &&
           url[_scheme.size()] == ':';
}

bool WebView::isShownOnScreen() const {
    if (!isRunning())
        return false;
    // A hidden ancestor hides the view though its own flag says visible, so the walk goes up to
    // the root.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

bool WebView::takesTouchAt(const Vec2& location) const {
    if (!showsPagePictures() || !isShownOnScreen())
        return false;
    const Vec2 local = convertToNodeSpace(location);
    return Rect(0, 0, getContentSize().width, getContentSize().height).containsPoint(local);
}

// Node space counts y up from the bottom and the page counts down from the top: in a view 200
// high, y 150 becomes 50.
Vec2 WebView::toPage(const Vec2& location) const {
    const Vec2 local = convertToNodeSpace(location);
    return {local.x, getContentSize().height - local.y};
}

void WebView::deliver(std::function<void(WebView&)> event) const {
    // The queued call captures the id and not the view, which may be gone by the time it runs.
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [id = _id, event = std::move(event)] {
            auto found = liveViews().find(id);
            if (found == liveViews().end() || !found->second->isRunning())
                return;
            // The event's callback may drop the last other reference to the view; this one holds
            // it until the callback returns.
            RefPtr<WebView> keepAlive(found->second);
            event(*found->second);
        });
}

void WebView::openPage() {
    WebBrowser* browser = getBrowser();
    if (!browser)
        return;
    WebPage::Events events;
    events.loadEnded = [this](const std::string& url, bool loaded) {
        deliver([url, loaded](WebView& view) {
            if (loaded) {
                view.fireDidFinishLoading(url);
            } else {
                view.fireDidFailLoading(url);
            }
        });
    };
    events.interfaceCall = [this](const std::string& url) {
        // The address is tested as soon as the page reports it; the callback follows later through
        // the scheduler.
        if (!isInterfaceAddress(url))
            return;
        deliver([url](WebView& view) {
            if (view._onJSCallback)
                view._onJSCallback(&view, url);
        });
    };
    _page = browser->newPage(_scheme, std::move(events));
    if (!_page)
        return;
    const GLView* glView = Director::getInstance()->getOpenGLView();
    float pixelScale = 1;
    // Keeps the divisions from a zero size. A frame of 1280 by 720 over a design of 640 by 480
    // gives 2 and 1.5, and the smaller is used.
    if (glView && glView->getDesignResolutionSize().width > 0 && glView->getDesignResolutionSize().height > 0)
        pixelScale = std::min(glView->getFrameSize().width / glView->getDesignResolutionSize().width,
                              glView->getFrameSize().height / glView->getDesignResolutionSize().height);
    _page->resize(getContentSize(), pixelScale);
}

void WebView::loadURL(const std::string& url) {
    // Recorded before the page is looked at, so the list also holds loads that no page took. If
    // opening fails, the next load tries again.
    _loadedUrls.push_back(url);
    if (!_page)
        openPage();
    if (_page)
        _page->load(url);
}

// Opens no page, unlike loadURL, so a script given before the first load is recorded but not run.
void WebView::evaluateJS(const std::string& script) {
    _evaluatedScripts.push_back(script);
    if (_page)
        _page->evaluate(script);
}

void WebView::fireDidFinishLoading(const std::string& url) {
    RefPtr<WebView> keepAlive(this);
    if (_onDidFinish)
        _onDidFinish(this, url);
}

void WebView::fireDidFailLoading(const std::string& url) {
    RefPtr<WebView> keepAlive(this);
    if (_onDidFail)
        _onDidFail(this, url);
}

// An address of the view's own scheme goes straight to the script callback, without the scheduler,
// and is not recorded as a load.
void WebView::navigate(const std::string& url) {
    if (!isInterfaceAddress(url)) {
        loadURL(url);
        return;
    }
    RefPtr<WebView> keepAlive(this);
    if (_onJSCallback)
        _onJSCallback(this, url);
}

}  // namespace engine
