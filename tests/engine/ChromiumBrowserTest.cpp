#include <engine/ChromiumBrowser.h>
#include <engine/Scene.h>
#include <engine/Texture2D.h>
#include <engine/WebView.h>

#include <filesystem>
#include <fstream>

#include "AssetFixture.h"
#include "WebViewEvents.h"

namespace {

using engine::WebView;
using Colour = std::vector<int>;

constexpr auto kSettle = std::chrono::seconds(30);

// A web view of the headless Chromium that scripts/test-packages brings, on pages in files:
// what its events and its pictures show of the page.
class ChromiumBrowserTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        const std::string program = engine::ChromiumBrowser::find("");
        if (program.empty())
            GTEST_SKIP()
                << "no chromium on the PATH (Debian package chromium, which scripts/setup installs with "
                   "the tests)";
        browser = std::make_unique<engine::ChromiumBrowser>(program);
        WebView::setBrowser(browser.get());
        engine::Scene* scene = runScene();
        view = WebView::create();
        view->setAnchorPoint(engine::Vec2(0, 0));
        view->setContentSize(engine::Size(kWidth, kHeight));
        recordWebViewEvents(view, events);
        scene->addChild(view);
    }
    void TearDown() override {
        if (view)
            view->removeFromParent();
        WebView::setBrowser(nullptr);
        browser.reset();
        AssetFixture::TearDown();
    }

    std::string page(const std::string& name, const std::string& body) const {
        const std::filesystem::path path = std::filesystem::path(writableDir) / name;
        std::ofstream(path)
            << "<!DOCTYPE html><html><head><meta name=\"viewport\" content=\"width=device-width\">"
               "<style>body{margin:0}div{height:100px}</style></head><body>"
            << body << "</body></html>";
        return "file://" + path.string();
    }
    // Until the browser has answered and drawn, and its answers have reached the view.
    void settle() {
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(browser->waitUntilIdle(kSettle));
            tick();
        }
    }
    // The view is at the screen's bottom-left corner; y from the top of the view.
    void tapAt(float x, float y) {
        const engine::Vec2 point(x, kHeight - y);
        director()->handleTouch(engine::TouchPhase::Began, 0, point);
        director()->handleTouch(engine::TouchPhase::Ended, 0, point);
        settle();
    }
    // The page's picture at a point of the view, from its top.
    Colour colourAt(float x, float y) const {
        const engine::Texture2D* picture = view->getPagePicture();
        if (!picture)
            return {};
        const float scale = picture->getPixelsWide() / kWidth;
        const size_t at =
            (static_cast<size_t>(y * scale) * picture->getPixelsWide() + static_cast<size_t>(x * scale)) * 4;
        const auto& pixels = picture->getPixels();
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    static constexpr float kWidth = 640;
    static constexpr float kHeight = 400;
    std::unique_ptr<engine::ChromiumBrowser> browser;
    WebView* view = nullptr;
    std::vector<std::string> events;
};

TEST_F(ChromiumBrowserTest, LoadsFinishWithTheDocumentAndFailWithoutIt) {
    const std::string shown = page("shown.html", "<div style=\"background:#00ff00\"></div>");
    const std::string missing = "file://" + writableDir + "missing.html";
    view->loadURL(shown);
    settle();
    EXPECT_EQ(events, std::vector<std::string>{"finished " + shown});
    EXPECT_EQ(colourAt(10, 10), (Colour{0, 255, 0}));
    view->loadURL(missing);
    settle();
    EXPECT_EQ(events, (std::vector<std::string>{"finished " + shown, "failed " + missing}));
    EXPECT_TRUE(logged("web view: " + missing + " did not load (net::ERR_FILE_NOT_FOUND)"));
}

TEST_F(ChromiumBrowserTest, ATapClicksThePageAndAStoreLinkGoesToTheScriptCallbackOnly) {
    // 100 CSS pixels a row: 200 design units.
    const std::string shown = page("taps.html",
                                   "<div id=\"button\" style=\"background:#ff0000\" "
                                   "onclick=\"this.style.background='#0000ff'\"></div>"
                                   "<a href=\"market://details?id=app\" "
                                   "style=\"display:block;height:100px;background:#ffff00\">store</a>");
    view->loadURL(shown);
    settle();
    EXPECT_EQ(colourAt(320, 100), (Colour{255, 0, 0}));
    tapAt(320, 100);
    EXPECT_EQ(colourAt(320, 100), (Colour{0, 0, 255}));
    tapAt(320, 300);
    tapAt(320, 300);
    // A link's navigation reaches the view a round after the browser says it is idle, more so on a
    // busy machine.
    for (int round = 0; round < 10 && events.size() < 3; ++round)
        settle();
    // The page stays where it was: nothing loads, and it takes the next tap as well.
    EXPECT_EQ(events, (std::vector<std::string>{"finished " + shown, "js market://details?id=app",
                                                "js market://details?id=app"}));
    EXPECT_EQ(colourAt(320, 300), (Colour{255, 255, 0}));
}

TEST_F(ChromiumBrowserTest, ADragAndTheWheelScrollThePage) {
    view->loadURL(page("long.html",
                       "<div style=\"background:#ff0000;height:200px\"></div>"
                       "<div style=\"background:#0000ff;height:2000px\"></div>"));
    settle();
    EXPECT_EQ(colourAt(320, 10), (Colour{255, 0, 0}));
    // A finger moving up by 400 units pulls the page's first 200 CSS pixels out of sight.
    director()->handleTouch(engine::TouchPhase::Began, 0, engine::Vec2(320, 100));
    for (float y = 150; y <= 500; y += 50)
        director()->handleTouch(engine::TouchPhase::Moved, 0, engine::Vec2(320, y));
    director()->handleTouch(engine::TouchPhase::Ended, 0, engine::Vec2(320, 500));
    settle();
    EXPECT_EQ(colourAt(320, 10), (Colour{0, 0, 255}));

    EXPECT_TRUE(WebView::scrollAt(engine::Vec2(320, 200), 0, -1000));
    settle();
    EXPECT_EQ(colourAt(320, 10), (Colour{255, 0, 0}));
    EXPECT_FALSE(WebView::scrollAt(engine::Vec2(320, kHeight + 10), 0, 100));
}

}  // namespace
