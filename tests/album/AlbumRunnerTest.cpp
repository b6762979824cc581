/*
 * Checks what the album shows to the outside: the state report's tab and popup as the album is
 * used, the web view's load events through a browser that fetches over HTTP, and the wall page in
 * the built content. The first test reads the same JSON line anew after each step. The other two
 * need no album scene and exercise the wall's page from the client's and the server's side.
 */
#include <engine/Json.h>
#include <engine/WebView.h>
#include <host/DesktopHost.h>

#include <filesystem>

#include "AlbumFixture.h"
#include "Element/PopupAlbumStory.h"
#include "Element/PopupSettings.h"
#include "HttpPageBrowser.h"
#include "Packer.h"
#include "Scene/AlbumScene.h"
#include "ServedContent.h"
#include "StateReport.h"
#include "Utils/BuildSettings.h"
#include "Utils/HouseWall.h"

namespace {

class AlbumRunnerTest : public AlbumFixture {
protected:
    // Builds the report on a default desktop host and parses it back. A report without an album
    // fails the test but returns an empty object, so the caller carries on and reads "null".
    picojson::object albumState() const {
        picojson::value state;
        const host::DesktopHost desktop{host::DesktopHost::Settings{}};
        EXPECT_EQ(engine::parseJson(state, StateReport::line(desktop)), "");
        const picojson::value& album = state.get("album");
        EXPECT_TRUE(album.is<picojson::object>()) << state.serialize();
        return album.is<picojson::object>() ? album.get<picojson::object>() : picojson::object{};
    }
    // A missing key and a JSON null both read as "null".
    static std::string text(const picojson::object& object, const char* key) {
        const auto found = object.find(key);
        return found == object.end() || found->second.is<picojson::null>() ? "null" : found->second.to_str();
    }
};

TEST_F(AlbumRunnerTest, StateNamesTheAlbumsTabAndTheOpenPopup) {
    fill(sqliteDAO::kTableSetting, {{{"enable_wall", "1"}}});
    initGame();
    director()->replaceScene(AlbumScene::createScene());
    tick();
    auto* album = dynamic_cast<AlbumScene*>(SceneKell::getRunningSceneKell());
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(text(albumState(), "tab"), "chance");
    EXPECT_EQ(text(albumState(), "popup"), "null");

    album->onPressedButtonTabStory();
    album->getPopupStory()->show(AlbumStoryDTO{}, nullptr);
    EXPECT_EQ(text(albumState(), "tab"), "story");
    EXPECT_EQ(text(albumState(), "popup"), "story");
    // Time has to pass after hiding before the next popup is opened.
    album->getPopupStory()->hide();
    advance(1);

    album->onPressedButtonSettings();
    EXPECT_EQ(text(albumState(), "popup"), "settings");
    // The wall is opened from within the settings, and the report then names the wall.
    album->getPopupSettings()->onPressedButtonBrakel(nullptr);
    EXPECT_EQ(text(albumState(), "popup"), "wall");
}

TEST_F(AlbumRunnerTest, TheDesktopWebViewHearsWhetherThePageLoaded) {
    HttpPageBrowser browser;
    engine::WebView::setBrowser(&browser);
    // Only this page gets an answer; the other address ends in the 404 expected below.
    http->setAnswer("http://127.0.0.1/wall/index.html", {200, "<html></html>"});
    engine::Scene* scene = runPlainScene();
    std::vector<std::string> events;
    engine::WebView* view = engine::WebView::create();
    view->setOnDidFinishLoading(
        [&](engine::WebView*, const std::string& url) { events.push_back("loaded " + url); });
    view->setOnDidFailLoading(
        [&](engine::WebView*, const std::string& url) { events.push_back("failed " + url); });
    scene->addChild(view);
    view->loadURL("http://127.0.0.1/wall/index.html");
    view->loadURL("http://127.0.0.1/wall/missing.html");
    // The events arrive over later frames, so the test waits for both.
    ASSERT_TRUE(runUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded http://127.0.0.1/wall/index.html",
                                                "failed http://127.0.0.1/wall/missing.html"}));
    EXPECT_TRUE(logged("web view: http://127.0.0.1/wall/missing.html did not load (status 404)"));
    // The browser is a local object and the web view class holds a pointer to it, which must be
    // cleared before it goes.
    engine::WebView::setBrowser(nullptr);
}

TEST_F(AlbumRunnerTest, TheContentServerServesTheWallPageWithItsJQuery) {
    ServedContent served;
    ASSERT_TRUE(served.build(SPARVO_CONTENT_DIR));
    const std::filesystem::path page =
        std::filesystem::path(served.folder()) / Packer::urlPath(BuildSettings::get().wallUrl);
    EXPECT_EQ(page.filename(), "index.html");
    EXPECT_TRUE(std::filesystem::is_regular_file(page));
    const std::filesystem::path wall = page.parent_path();
    // The size rules out an empty or stub script.
    EXPECT_GT(std::filesystem::file_size(wall / "jquery.min.js"), 10000u);
}

}  // namespace
