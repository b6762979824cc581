/*
 * Checks the web view on its own and with a fake browser behind it. The plain tests send addresses
 * and answers through the view and read the events its callbacks recorded. The page tests install
 * a browser whose page records what the view passes on, and they call the page's events by hand to
 * answer for it. They place the view at a known spot on the stage, so touches, wheel turns and
 * rendered pixels can be checked by coordinates.
 */
#include <engine/Image.h>
#include <engine/Renderer.h>
#include <engine/Scene.h>
#include <engine/SurfaceLayer.h>
#include <engine/Texture2D.h>
#include <engine/WebBrowser.h>
#include <engine/WebView.h>

#include "AssetFixture.h"
#include "WebViewEvents.h"

namespace {

using engine::WebView;

class WebViewTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        scene = runScene();
        view = WebView::create();
        view->setName("webView");
        // The callbacks keep a reference to events, so the vector has to outlive their use.
        recordWebViewEvents(view, events);
        scene->addChild(view);
    }
    engine::Scene* scene = nullptr;
    WebView* view = nullptr;
    std::vector<std::string> events;
};

TEST_F(WebViewTest, SchemeAddressesGoToTheScriptCallbackAndOthersLoad) {
    view->loadURL("http://127.0.0.1/wall/index.html");
    view->navigate("market://details?id=app");
    view->navigate("http://127.0.0.1/other.html");
    // Begins with the letters of the "market" scheme but does not have that scheme, so it must
    // load like an ordinary address.
    view->navigate("marketing.html");
    view->evaluateJS("reorder();");
    EXPECT_EQ(view->getLoadedUrls(),
              (std::vector<std::string>{"http://127.0.0.1/wall/index.html", "http://127.0.0.1/other.html",
                                        "marketing.html"}));
    EXPECT_EQ(events, (std::vector<std::string>{"js market://details?id=app"}));
    EXPECT_EQ(view->getEvaluatedScripts(), (std::vector<std::string>{"reorder();"}));
    view->fireDidFinishLoading("a");
    view->fireDidFailLoading("b");
    // The script call came first, so the finished load is entry 1 and the failed one is last.
    EXPECT_EQ(events.back(), "failed b");
    EXPECT_EQ(events[1], "finished a");
}

// A browser whose pages answer when the test says so and show one flat colour.
class FakeBrowser : public engine::WebBrowser {
public:
    struct Page : engine::WebPage {
        explicit Page(FakeBrowser& browser, Events events) : browser(browser), events(std::move(events)) {}
        // Clears the browser's pointer so that it never dangles once the view drops its page. This
        // writes to the browser, which therefore has to outlive its pages.
        ~Page() override { browser.page = nullptr; }
        void load(const std::string& url) override { loads.push_back(url); }
        void evaluate(const std::string&) override {}
        void resize(const engine::Size& size, float) override { this->size = size; }
        void touch(engine::TouchPhase phase, const engine::Vec2& point) override {
            touches.emplace_back(phase, point);
        }
        void scroll(const engine::Vec2&, float, float deltaY) override { scrolled += deltaY; }
        void setShown(bool) override {}
        engine::Texture2D* picture() const override { return shown.get(); }
        bool drawsPictures() const override { return browser.draws; }

        FakeBrowser& browser;
        Events events;
        std::vector<std::string> loads;
        std::vector<std::pair<engine::TouchPhase, engine::Vec2>> touches;
        float scrolled = 0;
        engine::Size size;
        engine::RefPtr<engine::Texture2D> shown;
    };
    // The caller owns the page; the browser keeps a plain pointer to the latest one, so that the
    // tests can reach it.
    std::unique_ptr<engine::WebPage> newPage(const std::string&, engine::WebPage::Events events) override {
        auto made = std::make_unique<Page>(*this, std::move(events));
        page = made.get();
        return made;
    }
    void poll() override {}
    bool waitUntilIdle(std::chrono::milliseconds) override { return true; }

    Page* page = nullptr;
    bool draws = true;
};

class WebViewPageTest : public WebViewTest {
protected:
    void SetUp() override {
        WebViewTest::SetUp();
        WebView::setBrowser(&browser);
        // With the anchor at the corner, the view covers x 100 to 300 and y 200 to 500, counted
        // from the bottom left.
        view->setAnchorPoint(engine::Vec2(0, 0));
        view->setPosition(100, 200);
        view->setContentSize(engine::Size(200, 300));
    }
    void TearDown() override {
        // The browser is a member of this fixture but is installed for all web views, so it must
        // be taken out before the fixture goes.
        WebView::setBrowser(nullptr);
        WebViewTest::TearDown();
    }
    // A red page picture of the view's size.
    void showRed() {
        engine::RefPtr<engine::Image> red(engine::Image::create());
        std::vector<std::uint8_t> pixels(200 * 300 * 4);
        // Four bytes a pixel: the first and the fourth are set for opaque red, the two between
        // stay 0.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 255;
            pixels[i + 3] = 255;
        }
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(red->initWithRawData(pixels, 200, 300));
        browser.page->shown = engine::Texture2D::createWithImage(red.get());
    }
    FakeBrowser browser;
};

TEST_F(WebViewPageTest, PageAnswersReachTheCallbacksInATickAndOnlyWhileTheViewIsOnStage) {
    view->loadURL("http://127.0.0.1/ok.html");
    ASSERT_NE(browser.page, nullptr);
    EXPECT_EQ(browser.page->loads, std::vector<std::string>{"http://127.0.0.1/ok.html"});
    EXPECT_EQ(browser.page->size, engine::Size(200, 300));
    // The page answers between ticks. The view has to hold the answers until the next tick, so
    // events is still empty below.
    browser.page->events.loadEnded("http://127.0.0.1/ok.html", true);
    browser.page->events.interfaceCall("market://details?id=app");
    // This address lacks the interface scheme, so it must not reach the script callback.
    browser.page->events.interfaceCall("http://127.0.0.1/elsewhere.html");
    EXPECT_TRUE(events.empty());
    tick();
    EXPECT_EQ(events,
              (std::vector<std::string>{"finished http://127.0.0.1/ok.html", "js market://details?id=app"}));

    view->loadURL("http://127.0.0.1/missing.html");
    browser.page->events.loadEnded("http://127.0.0.1/missing.html", false);
    // The failed load is still waiting when the view leaves the stage, so its callback must not
    // run in the tick.
    view->removeFromParent();
    tick();
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(WebViewPageTest, ADrawnPageTakesTheTouchesAndTheWheelInsideTheViewOnly) {
    view->loadURL("http://127.0.0.1/ok.html");
    director()->handleTouch(engine::TouchPhase::Began, 0, engine::Vec2(150, 450));
    director()->handleTouch(engine::TouchPhase::Ended, 0, engine::Vec2(150, 450));
    // x = 50 is left of the view, which begins at 100, so the page gets neither half of this
    // touch.
    director()->handleTouch(engine::TouchPhase::Began, 0, engine::Vec2(50, 450));
    director()->handleTouch(engine::TouchPhase::Ended, 0, engine::Vec2(50, 450));
    ASSERT_EQ(browser.page->touches.size(), 2u);
    // From the view's top-left corner, as a page counts.
    EXPECT_EQ(browser.page->touches[0].first, engine::TouchPhase::Began);
    // Stage (150, 450) is 150 - 100 = 50 from the view's left edge and 500 - 450 = 50 below its
    // top.
    EXPECT_EQ(browser.page->touches[0].second, engine::Vec2(50, 50));
    EXPECT_EQ(browser.page->touches[1].first, engine::TouchPhase::Ended);
    EXPECT_TRUE(WebView::scrollAt(engine::Vec2(150, 450), 0, 100));
    EXPECT_FALSE(WebView::scrollAt(engine::Vec2(50, 450), 0, 100));
    EXPECT_EQ(browser.page->scrolled, 100);

    // A modal surface of the system over the page, a dialog, keeps the wheel from it.
    struct Dialog : engine::SurfaceLayer::Surface {
        const engine::Node* root() const override { return nullptr; }
        bool touch(engine::TouchPhase, const engine::Vec2&) override { return true; }
        bool covers(const engine::Vec2&) const override { return true; }
    } dialog;
    engine::SurfaceLayer::getInstance().add(&dialog);
    EXPECT_FALSE(WebView::scrollAt(engine::Vec2(150, 450), 0, 100));
    EXPECT_EQ(browser.page->scrolled, 100);
    // Removed first, so that the next touch is kept from the page by the hidden view alone and not
    // by the dialog.
    engine::SurfaceLayer::getInstance().remove(&dialog);

    view->setVisible(false);
    director()->handleTouch(engine::TouchPhase::Began, 0, engine::Vec2(150, 450));
    EXPECT_EQ(browser.page->touches.size(), 2u);
}

TEST_F(WebViewPageTest, ThePageIsDrawnOverTheGamesFrameOnlyWhereAsked) {
    view->loadURL("http://127.0.0.1/ok.html");
    showRed();
    // Renders a whole frame for each call and reads the first three channels of one pixel. Rows
    // run from the top, four bytes a pixel, and the local reference keeps the image alive while it
    // is read.
    auto pixelAt = [](engine::Renderer& renderer, int x, int y) {
        engine::RefPtr<engine::Image> frame(renderer.renderStage());
        const auto& pixels = frame->getPixels();
        const size_t at = (static_cast<size_t>(y) * frame->getWidth() + x) * 4;
        return std::vector<int>{pixels[at], pixels[at + 1], pixels[at + 2]};
    };
    engine::Renderer game;
    // Same stage, two results: the default renderer leaves the page out, while this one shows it
    // on top.
    engine::Renderer seen(engine::Renderer::Holds::Screen);
    // The view's middle, from the frame's top-left corner.
    const int x = 200;
    // The middle is at y = 200 + 300 / 2 = 350 from the bottom, while image rows count from the
    // top.
    const int y = static_cast<int>(director()->getOpenGLView()->getFrameSize().height) - 350;
    EXPECT_EQ(pixelAt(game, x, y), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pixelAt(seen, x, y), (std::vector<int>{255, 0, 0}));
    // A page nobody draws shows as the box with its address, over the frame too.
    browser.draws = false;
    EXPECT_EQ(pixelAt(game, x, y), (std::vector<int>{0, 0, 0}));
    EXPECT_NE(pixelAt(seen, x, y), (std::vector<int>{0, 0, 0}));
}

}  // namespace
