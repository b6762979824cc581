#include "engine/WebView.h"

#include <map>

#include "engine/Director.h"
#include "engine/ProcessState.h"

namespace engine {
namespace {

WebView::PageLoader& pageLoader() {
    static WebView::PageLoader loader;
    return loader;
}

// Views by id, so that an answer arriving from another thread refers to a view by number only and
// finds it on the main thread if it still exists.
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
    _id = ++lastId;
    liveViews()[_id] = this;
}

WebView::~WebView() {
    liveViews().erase(_id);
}

void WebView::setPageLoader(PageLoader loader) {
    static bool registered = false;
    if (!registered)
        ProcessState::onReset([] { pageLoader() = nullptr; });
    registered = true;
    pageLoader() = std::move(loader);
}

bool WebView::isInterfaceAddress(const std::string& url) const {
    return !_scheme.empty() && url.size() > _scheme.size() && url.compare(0, _scheme.size(), _scheme) == 0 &&
           url[_scheme.size()] == ':';
}

void WebView::loadURL(const std::string& url) {
    _loadedUrls.push_back(url);
    if (!pageLoader())
        return;
    // The view may be gone or off the stage by the time the page answers; the answer then goes
    // nowhere, since its callbacks may point into a popup that no longer exists.
    pageLoader()(url, [id = _id, url](bool loaded) {
        Director::getInstance()->getScheduler()->performFunctionInMainThread([id, url, loaded] {
            auto found = liveViews().find(id);
            if (found == liveViews().end() || !found->second->isRunning())
                return;
            if (loaded) {
                found->second->fireDidFinishLoading(url);
            } else {
                found->second->fireDidFailLoading(url);
            }
        });
    });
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
