#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/WebPage.h"

namespace engine {

class Texture2D;
class WebBrowser;

// A page shown over the scene, as the platform's own view lies over the game's surface: the
// renderer leaves it out of the game's frame and draws it on top only where asked to (the window
// and its screenshots, never the game's own screen capture). The page comes from the installed
// browser; without one nothing loads and tests drive the callbacks themselves. A page that a
// browser draws takes the touches inside the view. Navigation to an address of the
// script-interface scheme goes to the script callback and never loads.
class WebView : public Node {
public:
    using Callback = std::function<void(WebView* sender, const std::string& url)>;

    static WebView* create();
    WebView();
    ~WebView() override;
    // Not owned; it must outlive the views that use it, or be replaced by null first.
    static void setBrowser(WebBrowser* browser);
    static WebBrowser* getBrowser();
    // A mouse wheel at a point of the design area: the page shown there scrolls. False when no
    // drawn page is there.
    static bool scrollAt(const Vec2& location, float deltaX, float deltaY);

    void loadURL(const std::string& url);
    void setJavascriptInterfaceScheme(const std::string& scheme) { _scheme = scheme; }
    void evaluateJS(const std::string& script);

    void setOnJSCallback(Callback callback) { _onJSCallback = std::move(callback); }
    void setOnDidFailLoading(Callback callback) { _onDidFail = std::move(callback); }
    void setOnDidFinishLoading(Callback callback) { _onDidFinish = std::move(callback); }

    // What the page was asked to do, for tests.
    const std::vector<std::string>& getLoadedUrls() const { return _loadedUrls; }
    const std::vector<std::string>& getEvaluatedScripts() const { return _evaluatedScripts; }
    // Events a browser would raise.
    void fireDidFinishLoading(const std::string& url);
    void fireDidFailLoading(const std::string& url);
    // The page navigating to url: the scheme's addresses go to the script callback, others load.
    void navigate(const std::string& url);

    // How the view is drawn: the page's picture when a browser draws it (null until the first
    // one arrives), else a box with the address.
    bool showsPagePictures() const { return _page && _page->drawsPictures(); }
    Texture2D* getPagePicture() const { return _page ? _page->picture() : nullptr; }

private:
    bool isInterfaceAddress(const std::string& url) const;
    bool isShownOnScreen() const;
    bool takesTouchAt(const Vec2& location) const;
    // From the design area to the page's own units, from its top-left corner.
    Vec2 toPage(const Vec2& location) const;
    void openPage();
    // Page events reach the callbacks inside a tick, and only while the view is on the stage.
    void deliver(std::function<void(WebView&)> event) const;

    unsigned long _id = 0;
    std::string _scheme;
    std::vector<std::string> _loadedUrls;
    std::vector<std::string> _evaluatedScripts;
    Callback _onJSCallback;
    Callback _onDidFail;
    Callback _onDidFinish;
    std::unique_ptr<WebPage> _page;
};

}  // namespace engine
