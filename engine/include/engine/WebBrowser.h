#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/WebPage.h"

namespace engine {

// What renders the pages of the web views on this platform; the desktop installs one
// (WebView::setBrowser). The views' events are only raised from poll() and waitUntilIdle().
class WebBrowser {
public:
    virtual ~WebBrowser() = default;

    // Null when the browser cannot make a page (logged).
    virtual std::unique_ptr<WebPage> newPage(const std::string& interfaceScheme, WebPage::Events events) = 0;
    // Handles what the browser sent since the last call; never waits.
    virtual void poll() = 0;
    // Polls until no load, script, input or picture is under way, at most `limit`: a run on the
    // virtual clock then sees the same pages at the same frames however fast the browser is.
    virtual bool waitUntilIdle(std::chrono::milliseconds limit) = 0;
};

}  // namespace engine
