/*
 * Gives out web pages that do nothing but fetch their address. load() sends a request through the
 * shared HttpClient, and the callback reports the outcome to events.loadEnded if the page still
 * exists. The other calls on a page are empty or answer that there is no picture.
 */
#include "HttpPageBrowser.h"

#include <engine/HttpClient.h>
#include <engine/Log.h>

namespace {

class HttpPage : public engine::WebPage {
public:
    explicit HttpPage(Events events) : events(std::move(events)) {}

    void load(const std::string& url) override {
        engine::RefPtr<engine::HttpRequest> request(new engine::HttpRequest());
        request->release();  // the handle keeps the one reference
        request->setUrl(url);
        // The callback keeps a weak handle on alive, which expires with the page, and tests it
        // before reaching events through this.
        std::weak_ptr<int> page = alive;
        request->setResponseCallback([this, page, url](engine::HttpClient*, engine::HttpResponse* response) {
            // A missing response counts as a failure and is logged with status 0.
            const bool loaded = response && response->isSucceed();
            if (!loaded)
                engine::log(engine::LogLevel::Warning, "web view: %s did not load (status %ld)", url.c_str(),
                            response ? response->getResponseCode() : 0L);
            if (!page.expired() && events.loadEnded)
                events.loadEnded(url, loaded);
        });
        engine::HttpClient::getInstance()->send(request.get());
    }
    void evaluate(const std::string&) override {}
    void resize(const engine::Size&, float) override {}
    void touch(engine::TouchPhase, const engine::Vec2&) override {}
    void scroll(const engine::Vec2&, float, float) override {}
    void setShown(bool) override {}
    engine::Texture2D* picture() const override { return nullptr; }
    bool drawsPictures() const override { return false; }

private:
    Events events;
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // answers for a page that is gone go nowhere
};

}  // namespace

std::unique_ptr<engine::WebPage> HttpPageBrowser::newPage(const std::string&,
                                                          engine::WebPage::Events events) {
    return std::make_unique<HttpPage>(std::move(events));
}
