/*
 * Drives a web view by handing it addresses and collecting what its callbacks report as prefixed
 * strings in one list, so that the order across callbacks can be compared. Addresses with the
 * registered scheme go to the script callback, and others count as loaded. With a page loader
 * installed, its answers reach the callbacks in a later tick(), not in the call that loads.
 */
#include <engine/Scene.h>
#include <engine/WebView.h>

#include <thread>

#include "AssetFixture.h"

namespace {

using engine::WebView;

class WebViewTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        scene = runScene();
        view = WebView::create();
        view->setName("webView");
        view->setJavascriptInterfaceScheme("market");
        view->setOnJSCallback([this](WebView*, const std::string& url) { events.push_back("js " + url); });
        view->setOnDidFinishLoading(
            [this](WebView*, const std::string& url) { events.push_back("finished " + url); });
        view->setOnDidFailLoading(
            [this](WebView*, const std::string& url) { events.push_back("failed " + url); });
        scene->addChild(view);
    }
    engine::Scene* scene = nullptr;
    // Not to be used after removeFromParent(): the last test relies on that call to end the view's
    // life.
    WebView* view = nullptr;
    std::vector<std::string> events;
};

TEST_F(WebViewTest, SchemeAddressesGoToTheScriptCallbackAndOthersLoad) {
    view->loadURL("http://127.0.0.1/wall/index.html");
    view->navigate("market://details?id=app");
    view->navigate("http://127.0.0.1/other.html");
    // Starts with the letters of the scheme but lacks "://", so a bare comparison of the first
    // letters would wrongly send it to the script callback.
    view->navigate("marketing.html");
    view->evaluateJS("reorder();");
    EXPECT_EQ(view->getLoadedUrls(),
              (std::vector<std::string>{"http://127.0.0.1/wall/index.html", "http://127.0.0.1/other.html",
                                        "marketing.html"}));
    EXPECT_EQ(events, (std::vector<std::string>{"js market://details?id=app"}));
    EXPECT_EQ(view->getEvaluatedScripts(), (std::vector<std::string>{"reorder();"}));
    view->fireDidFinishLoading("a");
    view->fireDidFailLoading("b");
    EXPECT_EQ(events.back(), "failed b");
    EXPECT_EQ(events[1], "finished a");
}

TEST_F(WebViewTest, LoaderAnswersFromAnotherThreadArriveInATick) {
    WebView::setPageLoader([](const std::string& url, std::function<void(bool)> done) {
        // The join makes the answer arrive before the loader returns. The empty list checked
        // before tick() therefore shows that the answer was held back, not that it was slow.
        std::thread([url, done] { done(url.find("ok") != std::string::npos); }).join();
    });
    view->loadURL("http://127.0.0.1/ok.html");
    view->loadURL("http://127.0.0.1/missing.html");
    EXPECT_TRUE(events.empty());
    tick();
    EXPECT_EQ(events, (std::vector<std::string>{"finished http://127.0.0.1/ok.html",
                                                "failed http://127.0.0.1/missing.html"}));
}

TEST_F(WebViewTest, AnswerForAViewThatIsGoneGoesNowhere) {
    std::function<void(bool)> pending;
    // Keeps the completion so that the test can answer after the view has been removed.
    WebView::setPageLoader([&](const std::string&, std::function<void(bool)> done) { pending = done; });
    view->loadURL("http://127.0.0.1/slow.html");
    view->removeFromParent();
    tick();
    pending(true);
    // A queued answer would be delivered here, so the list is checked only after this second tick.
    tick();
    EXPECT_TRUE(events.empty());
}

}  // namespace
