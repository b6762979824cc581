/*
 * Drives the house wall on a plain scene: its layout in a 640-wide design space, its slide in and
 * out, and its handling of page loads. The web view's results are fired by hand, so each test
 * decides when a page loads or fails and then checks which nodes are visible and which addresses
 * were asked for. Slides run on the test's clock: half a second lands midway and a full second
 * completes them, so checks of a resting wall must first advance far enough.
 */
#include <engine/AssetManager.h>
#include <engine/FileUtils.h>
#include <engine/Scene.h>
#include <engine/WebView.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AlbumFixture.h"
#include "Utils/BuildSettings.h"
#include "Utils/HouseWall.h"

namespace {

using Brakell::HouseWall;

class HouseWallTest : public AlbumFixture {
protected:
    // The base fixture has to launch the app first, as there is no director to run a scene on
    // before that.
    void SetUp() override {
        AlbumFixture::SetUp();
        scene = runPlainScene();
    }
    // The check is EXPECT because googletest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    HouseWall* makeWall(HouseWall::kCategory category = HouseWall::kCategoryAction) {
        HouseWall* wall = HouseWall::create(scene, category);
        EXPECT_NE(wall, nullptr);
        return wall;
    }
    engine::Node* inner(HouseWall* wall, const std::string& name) {
        return wall->getChildByName("wallInner")->getChildByName(name);
    }
    // Calls the button's handler directly with the end of a touch, then lets the slide finish.
    void close(HouseWall* wall) {
        wall->onCloseWall(wall, engine::Widget::TouchEventType::ENDED);
        advance(1);
    }
    // Holds one entry for each load asked for, so its size shows whether a show or a reload
    // fetched the page again.
    const std::vector<std::string>& loads(HouseWall* wall) { return wall->getWebView()->getLoadedUrls(); }

    engine::Scene* scene = nullptr;
};

TEST_F(HouseWallTest, FillsTheScreenInTheDesignSpace) {
    struct Case {
        float windowWidth, windowHeight, height;
    };
    // The width always maps to 640 and the height follows: 1280 * 640 / 720 is about 1137.8, while
    // a window already 640 wide keeps its 1136.
    for (const Case& c : {Case{720, 1280, 1280 * 640 / 720.0f}, Case{640, 1136, 1136}}) {
        SCOPED_TRACE(c.windowHeight);
        director()->getOpenGLView()->setDesignResolutionSize(c.windowWidth, c.windowHeight,
                                                             engine::ResolutionPolicy::ShowAll);
        EXPECT_FLOAT_EQ(HouseWall::getBaseWinSize().width, 640);
        EXPECT_FLOAT_EQ(HouseWall::getBaseWinSize().height, c.height);
        HouseWall* wall = makeWall();
        EXPECT_EQ(wall->getName(), "wallScene");
        // A new wall stays hidden, web view included, until show().
        EXPECT_FALSE(wall->isVisible());
        EXPECT_FALSE(wall->getWebView()->isVisible());
        EXPECT_EQ(wall->getContentSize(), engine::Size(640, c.height));
        EXPECT_TRUE(wall->isTouchEnabled());
        EXPECT_TRUE(wall->isSwallowTouches());
        // The sample wall file is 640 wide, so nothing is scaled.
        engine::Node* closeButton = wall->findChild("//Button_1")->getParent();
        // The close button sits 10 units from the right edge and 13 from the top, so it follows
        // the screen's height.
        EXPECT_FLOAT_EQ(closeButton->getPositionX(), 640 - 10);
        EXPECT_FLOAT_EQ(closeButton->getPositionY(), c.height - 13);
        EXPECT_FLOAT_EQ(closeButton->getScale(), 1);
        EXPECT_EQ(inner(wall, "mask")->getContentSize(), engine::Size(640, c.height));
        // The web view fills the screen below the 120-unit header.
        EXPECT_EQ(wall->getWebView()->getContentSize(), engine::Size(640, c.height - 120));
        EXPECT_EQ(wall->getWebView()->getName(), "webView");
        EXPECT_TRUE(logged("base[640.000000] wall[640.000000]"));
    }
}

// A wall file of another width is scaled to the screen's 640: the header, the close button and its
// margins by the same factor, and the web view takes what the scaled header leaves.
TEST_F(HouseWallTest, AWallFileOfAnotherWidthIsScaledToTheScreen) {
    const std::string sample = engine::FileUtils::getInstance()->getStringFromFile(HouseWall::kSceneFile);
    // Must match the wall file's text to the letter, spacing included; the assertion below stops
    // the test if the sample is ever laid out differently, before replace() is given a position
    // that does not exist.
    const std::string size = R"("size": [640, 1133])";
    ASSERT_NE(sample.find(size), std::string::npos);
    const std::string wallPath = engine::FileUtils::getInstance()->fullPathForFilename(HouseWall::kSceneFile);
    const float height = HouseWall::getBaseWinSize().height;
    for (const int fileWidth : {320, 1280}) {
        SCOPED_TRACE(fileWidth);
        // A copy of the packaged assets whose wall file is narrower or wider than the screen.
        const std::string assets = writableDir + "assets-" + std::to_string(fileWidth);
        std::filesystem::copy(SPARVO_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
        std::string file = sample;
        // Only the width changes; the height stays 1133, so any difference in layout comes from
        // the width.
        file.replace(file.find(size), size.size(), R"("size": [)" + std::to_string(fileWidth) + ", 1133]");
        // The edited text is stored scrambled as packaged assets are, then moved over the copy's
        // wall file, so the game reads it the usual way.
        std::filesystem::rename(writeAsset("wall.csb", file), assets + "/" + wallPath);
        // The fixture's TearDown resets the root, so the copy does not leak into other tests.
        engine::AssetManager::getInstance().setRoot(assets);
        // Without this a line logged for an earlier wall could satisfy the check below.
        clearLog();
        HouseWall* wall = makeWall();
        // A 320-wide file gives 2 and a 1280-wide one 0.5. The button then stands at 640 - 20 =
        // 620 or 640 - 5 = 635, and the header takes 240 or 60 units from the web view.
        const float scale = 640.0f / static_cast<float>(fileWidth);
        EXPECT_TRUE(logged("base[640.000000] wall[" + std::to_string(fileWidth) + ".000000]"));
        engine::Node* closeButton = wall->findChild("//Button_1")->getParent();
        EXPECT_FLOAT_EQ(closeButton->getPositionX(), 640 - 10 * scale);
        EXPECT_FLOAT_EQ(closeButton->getPositionY(), height - 13 * scale);
        EXPECT_FLOAT_EQ(closeButton->getScale(), scale);
        EXPECT_EQ(wall->getWebView()->getContentSize(), engine::Size(640, height - 120 * scale));
    }
}

TEST_F(HouseWallTest, SlidesInAndOutAndKeepsItsPageAcrossShows) {
    HouseWall* wall = makeWall();
    wall->show();
    EXPECT_TRUE(wall->isVisible());
    // The slide starts one full screen height below its resting place at 0.
    EXPECT_FLOAT_EQ(wall->getPositionY(), -1133);
    advance(0.5);
    EXPECT_GT(wall->getPositionY(), -1133);
    EXPECT_LT(wall->getPositionY(), 0);
    advance(0.5);
    EXPECT_EQ(wall->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(wall->getBoundingBox(), engine::Rect(0, 0, 640, 1133));
    EXPECT_EQ(loads(wall), std::vector<std::string>{BuildSettings::get().wallUrl});

    wall->getWebView()->fireDidFinishLoading(BuildSettings::get().wallUrl);
    EXPECT_TRUE(wall->isPageLoaded());
    EXPECT_FALSE(inner(wall, "icon_loadhing")->isVisible());
    // The ordering script runs once the page has loaded, and only once; it carries the category
    // the wall was created with, here makeWall's default.
    EXPECT_EQ(wall->getWebView()->getEvaluatedScripts(),
              std::vector<std::string>{wall->getScriptToOrderByCategory()});
    EXPECT_NE(wall->getScriptToOrderByCategory().find("'action','hottest'"), std::string::npos);

    close(wall);
    EXPECT_FALSE(wall->isVisible());
    EXPECT_FALSE(wall->getWebView()->isVisible());
    EXPECT_FLOAT_EQ(wall->getPositionY(), -1133);
    wall->show();
    advance(1);
    EXPECT_TRUE(wall->getWebView()->isVisible());
    // Closing hides the wall but keeps the web view and its page, so a second show asks for
    // nothing.
    EXPECT_EQ(loads(wall).size(), 1u);  // the page from before
}

TEST_F(HouseWallTest, AFailureBeforeAnyLoadShowsTheErrorViewWhoseReloadAsksAgain) {
    HouseWall* wall = makeWall();
    wall->show();
    advance(1);
    EXPECT_FALSE(inner(wall, "failed")->isVisible());
    EXPECT_TRUE(inner(wall, "icon_loadhing")->isVisible());
    // The failure swaps the loading icon for the error view and hides the web view, which would
    // otherwise stay in front of it or show an empty page.
    wall->getWebView()->fireDidFailLoading(BuildSettings::get().wallUrl);
    EXPECT_TRUE(inner(wall, "failed")->isVisible());
    EXPECT_FALSE(inner(wall, "icon_loadhing")->isVisible());
    EXPECT_FALSE(wall->getWebView()->isVisible());

    tap(inner(wall, "failed")->getChildByName("btn_reload"));
    EXPECT_EQ(loads(wall).size(), 2u);
    EXPECT_TRUE(wall->getWebView()->isVisible());
    EXPECT_FALSE(inner(wall, "failed")->isVisible());
    // A reload brings back the web view but not the loading icon.
    EXPECT_FALSE(inner(wall, "icon_loadhing")->isVisible());

    // Once a page has loaded, a later failure leaves it on screen.
    wall->getWebView()->fireDidFinishLoading(BuildSettings::get().wallUrl);
    // The same event as the first failure, now with the opposite outcome because a load has
    // succeeded in between.
    wall->getWebView()->fireDidFailLoading(BuildSettings::get().wallUrl);
    EXPECT_TRUE(wall->getWebView()->isVisible());
    EXPECT_FALSE(inner(wall, "failed")->isVisible());
}

TEST_F(HouseWallTest, StoreLinksGoToTheSystemBrowserAndTheWallStays) {
    HouseWall* wall = makeWall();
    wall->show();
    advance(1);
    wall->getWebView()->fireDidFinishLoading(BuildSettings::get().wallUrl);
    // A store address is handed to the host and not loaded in the wall, so the list of loads still
    // holds only the wall's own page.
    wall->getWebView()->navigate("market://details?id=com.example.sparvo.dash");
    EXPECT_EQ(scripted.state.openedUrls,
              std::vector<std::string>{"market://details?id=com.example.sparvo.dash"});
    EXPECT_EQ(loads(wall).size(), 1u);
    EXPECT_TRUE(wall->isVisible());
}

TEST_F(HouseWallTest, TheCloseButtonSlidesTheWallOutAndReportsItOnce) {
    HouseWall* wall = makeWall();
    int closed = 0;
    wall->setOnClosed([&closed] { ++closed; });
    wall->show();
    advance(1);
    tap(wall->findChild("//Button_1"));
    // Halfway through the slide the wall is still visible and nothing has been reported: the
    // callback belongs to the end of the slide, not to the tap.
    advance(0.5);
    EXPECT_TRUE(wall->isVisible());
    EXPECT_EQ(closed, 0);
    advance(0.5);
    EXPECT_FALSE(wall->isVisible());
    EXPECT_EQ(closed, 1);
}

}  // namespace
