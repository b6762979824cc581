#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

// A page shown over the scene. There is no browser: a page loader, when installed, fetches the
// page and reports whether it loaded; tests drive the callbacks themselves. Navigation to an
// address of the script-interface scheme goes to the script callback and never loads.
class WebView : public Node {
public:
    using Callback = std::function<void(WebView* sender, const std::string& url)>;
    // Fetches url and calls done(true when the page loaded) once, from any thread; the view's
    // callback then runs on the main thread inside a tick.
    using PageLoader = std::function<void(const std::string& url, std::function<void(bool loaded)> done)>;

    static WebView* create();
    WebView();
    ~WebView() override;
    static void setPageLoader(PageLoader loader);

    void loadURL(const std::string& url);
    void setJavascriptInterfaceScheme(const std::string& scheme) { _scheme = scheme; }
    void evaluateJS(const std::string& script) { _evaluatedScripts.push_back(script); }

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

private:
    bool isInterfaceAddress(const std::string& url) const;

    unsigned long _id = 0;
    std::string _scheme;
    std::vector<std::string> _loadedUrls;
    std::vector<std::string> _evaluatedScripts;
    Callback _onJSCallback;
    Callback _onDidFail;
    Callback _onDidFinish;
};

}  // namespace engine
