#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/WebBrowser.h"

namespace engine {

class ChromiumPage;
class DevToolsPipe;

// The desktop's web views rendered by a headless Chromium: one tab per page, its pictures taken
// after every change (and several times a second on the real clock, for what moves by itself),
// touches passed on as touch input and the wheel as mouse wheels. The browser starts with the
// first page; one that does not start is logged once and its pages fail to load.
class ChromiumBrowser : public WebBrowser {
public:
    // The program to run: `configured` when given, else "chromium" on the PATH; empty when
    // there is none.
    static std::string find(const std::string& configured);

    explicit ChromiumBrowser(std::string program);
    ~ChromiumBrowser() override;

    std::unique_ptr<WebPage> newPage(const std::string& interfaceScheme, WebPage::Events events) override;
    void poll() override;
    bool waitUntilIdle(std::chrono::milliseconds limit) override;

private:
    friend class ChromiumPage;
    bool ensureStarted();
    void forget(ChromiumPage* page);
    bool isIdle() const;

    std::string _program;
    bool _startFailed = false;
    std::unique_ptr<DevToolsPipe> _pipe;
    std::vector<ChromiumPage*> _pages;  // each removes itself when it goes
};

}  // namespace engine
