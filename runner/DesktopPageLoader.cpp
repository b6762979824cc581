/*
 * Gives the engine's web view a loader that requests the page over HTTP and reports success or
 * failure through `done`.
 */
#include "DesktopPageLoader.h"

#include <engine/HttpClient.h>
#include <engine/Log.h>
#include <engine/WebView.h>

void DesktopPageLoader::install() {
    engine::WebView::setPageLoader([](const std::string& url, std::function<void(bool)> done) {
        engine::RefPtr<engine::HttpRequest> request(new engine::HttpRequest());
        request->release();  // the handle keeps the one reference
        request->setUrl(url);
        // The address and `done` are captured by value because the answer can come after the
        // loader has returned.
        request->setResponseCallback([url, done](engine::HttpClient*, engine::HttpResponse* response) {
            // A missing response counts as a failure and is logged with status 0.
            const bool loaded = response && response->isSucceed();
            if (!loaded)
                engine::log(engine::LogLevel::Warning, "web view: %s did not load (status %ld)", url.c_str(),
                            response ? response->getResponseCode() : 0L);
            done(loaded);
        });
        engine::HttpClient::getInstance()->send(request.get());
    });
}

void DesktopPageLoader::uninstall() {
    engine::WebView::setPageLoader(nullptr);
}
