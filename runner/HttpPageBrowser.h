#pragma once

#include <engine/WebBrowser.h>

// The desktop's web views where no browser is found: a page is fetched over HTTP through the
// engine's client and the view hears that it loaded (an answer of 2xx) or failed. Nothing is
// drawn or run: the view shows a box with the address.
class HttpPageBrowser : public engine::WebBrowser {
public:
    std::unique_ptr<engine::WebPage> newPage(const std::string& interfaceScheme,
                                             engine::WebPage::Events events) override;
    void poll() override {}
    bool waitUntilIdle(std::chrono::milliseconds) override { return true; }
};
