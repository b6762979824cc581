/*
 * Runs one Chromium behind the web views and shares its pipe among the pages. The first newPage
 * starts the process, and poll then drives everything: it pumps the pipe, which delivers replies
 * and events, and afterwards lets each page ask for a picture. The page list holds plain pointers
 * that the pages' owners may delete at any time, so a page leaves through forget, and pages that
 * outlive the browser are detached.
 */
#include "engine/ChromiumBrowser.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "ChromiumPage.h"
#include "DevToolsPipe.h"
#include "engine/Log.h"

namespace engine {

std::string ChromiumBrowser::find(const std::string& configured) {
    // A configured path is taken or refused as it stands; PATH is not searched in its place.
    if (!configured.empty())
        return access(configured.c_str(), X_OK) == 0 ? configured : "";
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "chromium";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return "";
}

ChromiumBrowser::ChromiumBrowser(std::string program) : _program(std::move(program)) {}

ChromiumBrowser::~ChromiumBrowser() {
    for (ChromiumPage* page : _pages)
        page->detach();
}

bool ChromiumBrowser::ensureStarted() {
    // A pipe is kept even after its browser has ended, so neither a crash nor a failed start is
    // tried again.
    if (_pipe)
        return _pipe->isRunning();
    if (_startFailed)
        return false;
    auto pipe = std::make_unique<DevToolsPipe>();
    if (!pipe->start(_program)) {
        _startFailed = true;
        return false;
    }
    pipe->setEventHandler(
        [this](const std::string& method, const picojson::object& params, const std::string& sessionId) {
            if (sessionId.empty())
                return;
            for (ChromiumPage* page : _pages) {
                // The search ends with the first match, since onEvent may delete the page and
                // change the list being walked.
                if (page->sessionId() == sessionId) {
                    page->onEvent(method, params);
                    return;
                }
            }
        });
    _pipe = std::move(pipe);
    return true;
}

std::unique_ptr<WebPage> ChromiumBrowser::newPage(const std::string& interfaceScheme,
                                                  WebPage::Events events) {
    DevToolsPipe* pipe = ensureStarted() ? _pipe.get() : nullptr;
    auto page = std::make_unique<ChromiumPage>(this, pipe, interfaceScheme, std::move(events));
    _pages.push_back(page.get());
    return page;
}

void ChromiumBrowser::forget(ChromiumPage* page) {
    std::erase(_pages, page);
}

void ChromiumBrowser::poll() {
    if (!_pipe || !_pipe->pump(std::chrono::milliseconds(0)))
        return;
    // A page's event may remove a view, and its page with it.
    const std::vector<ChromiumPage*> pages = _pages;
    for (ChromiumPage* page : pages) {
        if (std::find(_pages.begin(), _pages.end(), page) != _pages.end())
            page->takePictureIfDue();
    }
}

bool ChromiumBrowser::isIdle() const {
    // Without a running browser no answer can come, so waiting would be pointless.
    if (!_pipe || !_pipe->isRunning())
        return true;
    return std::all_of(_pages.begin(), _pages.end(), [](const ChromiumPage* page) { return page->isIdle(); });
}

bool ChromiumBrowser::waitUntilIdle(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        poll();
        if (isIdle())
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Short waits let poll run between them: with 120 ms left and nothing arriving, the waits
        // are about 50, 50 and 20 ms.
        if (!_pipe->pump(std::min(left, std::chrono::milliseconds(50))))
            return true;
    }
}

}  // namespace engine
