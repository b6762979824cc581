/*
 * Builds a panel with a header, a close button and a web page, slides it in and out, and follows
 * the loading of the page. init() lays everything out in a space 640 units wide and ends with
 * initWebView(), which ties the page's events to onLoadFailed() and onLoadFinished(). show()
 * requests the page the first time only, and pageLoaded decides whether a failure puts the error
 * view in place of the page. The web view hangs on the wall itself and the other parts on
 * wallInner, so it is shown and hidden separately.
 */
#include "Utils/HouseWall.h"

#include <engine/ActionTimeline.h>
#include <engine/CSLoader.h>
#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/Sprite.h>
#include <engine/WebView.h>

#include "Utils/BuildSettings.h"
#include "Utils/CommonNativeBridge.h"

namespace Brakell {

using engine::Vec2;

HouseWall* HouseWall::create(engine::Node* parent, kCategory category) {
    HouseWall* wall = engine::createAutoreleased<HouseWall>();
    if (!wall)
        return nullptr;
    wall->setCategory(category);
    wall->setName("wallScene");
    wall->setVisible(false);
    wall->getWebView()->setVisible(false);
    if (parent)
        parent->addChild(wall);
    return wall;
}

engine::Size HouseWall::getBaseWinSize() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float width = 640;
    // A window of 1080 by 1920 gives 640 by about 1137.8; one without a width gives height 0
    // instead of a division by zero.
    return {width, window.width > 0 ? window.height * width / window.width : 0};
}

const char* HouseWall::getCategoryClassName(kCategory category) {
    switch (category) {
        case kCategoryGirl:
            return "girl";
        case kCategoryAction:
            return "action";
        case kCategoryHouchi:
            return "houchi";
        case kCategoryOthers:
            break;
    }
    return "others";
}

// Each pass moves its items to the front one after the other, so a pass ends up in reverse
// document order and the last pass, the featured items, comes first.
std::string HouseWall::getScriptToOrderByCategory() const {
    // Take a list A, B, C, D where A and C are of the category and B and D are featured. The first
    // pass gives C, A, B, D and the second D, B, C, A. An item with both classes moves twice and
    // ends among the featured ones.
    return std::string("(function($){var list=$('#js-service');$.each(['") + getCategoryClassName(category) +
           "','hottest'],function(i,name){list.children('.'+name).each(function(){list.prepend(this);});});})"
           "(jQuery);";
}

bool HouseWall::init() {
    if (!Widget::init())
        return false;
    wallInner = engine::CSLoader::createNode(kSceneFile);
    if (!wallInner)
        return false;
    const engine::Size base = getBaseWinSize();
    const float fileWidth = wallInner->getContentSize().width;
    engine::logInfo("base[%f] wall[%f]", base.width, fileWidth);
    // Written as a negation so that NaN is refused too, since the width is a divisor below.
    if (!(fileWidth > 0)) {
        engine::logError("HouseWall: %s has no width", kSceneFile);
        return false;
    }
    // A scene file 320 wide gives 2, and the header, the close button and its margins are all
    // enlarged by that factor.
    const float scale = base.width / fileWidth;

    wallInner->setContentSize(base);
    wallInner->setName("wallInner");
    addChild(wallInner);
    setContentSize(base);
    // Its origin is the screen's corner: at (0, 0) the wall covers the whole screen.
    setAnchorPoint(Vec2(0, 0));
    setTouchEnabled(true);
    setSwallowTouches(true);

    engine::Sprite* header = engine::Sprite::create(kHeaderFile);
    header->setAnchorPoint(Vec2(0, 1));
    header->setPosition(0, base.height);
    header->setScale(scale);
    wallInner->addChild(header);

    if (engine::Node* mask = innerChild("mask"))
        mask->setContentSize(base);

    if (engine::Node* closeFile = engine::CSLoader::createNode(kCloseFile)) {
        if (auto* close = closeFile->getChildByName<engine::Widget*>("Button_1")) {
            close->setAnchorPoint(Vec2(1, 1));
            close->addTouchEventListener(
                [this](engine::Ref* sender, TouchEventType type) { onCloseWall(sender, type); });
        }
        closeFile->setPosition(base.width - 10 * scale, base.height - 13 * scale);
        closeFile->setScale(scale);
        wallInner->addChild(closeFile);
    }

    engine::Node* failed = innerChild("failed");
    if (failed) {
        failed->setVisible(false);
        if (auto* reloadButton = failed->getChildByName<engine::Widget*>("btn_reload")) {
            reloadButton->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
                if (type == TouchEventType::ENDED)
                    reload();
            });
        }
    }
    // Nodes are found by exact name, so this spelling must stay the same here and in both load
    // handlers, and match the scene file. A node that is not found is passed over without failing
    // init().
    if (engine::Node* loading = innerChild("icon_loadhing")) {
        if (engine::ActionTimeline* spin = engine::CSLoader::createTimeline(kLoadingFile)) {
            loading->runAction(spin);
            spin->gotoFrameAndPlay(0, true);
        }
    }
    // The content size leaves out the scale set on the header, hence the factor. With a scaled
    // height of 100 and a base height of 1136, the page gets 1036.
    initWebView(scale * header->getContentSize().height);
    return true;
}

void HouseWall::initWebView(float headerHeight) {
    const engine::Size base = getBaseWinSize();
    engine::WebView* view = engine::WebView::create();
    setWebView(view);
    view->setName("webView");
    view->setAnchorPoint(Vec2(0, 0));
    view->setPosition(0, 0);
    view->setContentSize(engine::Size(base.width, base.height - headerHeight));
    addChild(view);
    view->setJavascriptInterfaceScheme(kScriptScheme);
    view->setOnJSCallback([](engine::WebView*, const std::string& url) {
        NativeExt::CommonNativeBridge::launchBrowser(url.c_str());
    });
    view->setOnDidFailLoading([this](engine::WebView*, const std::string&) { onLoadFailed(); });
    view->setOnDidFinishLoading([this](engine::WebView*, const std::string&) { onLoadFinished(); });
}

engine::Node* HouseWall::innerChild(const std::string& name) const {
    return wallInner ? wallInner->getChildByName(name) : nullptr;
}

void HouseWall::show() {
    if (!pageRequested) {
        webView->loadURL(BuildSettings::get().wallUrl);
        pageRequested = true;
    }
    setVisible(true);
    webView->setVisible(true);
    setPosition(0, -engine::Director::getInstance()->getWinSize().height);
    // Stops a closing slide that is still under way, as its last step would hide the wall just
    // shown.
    stopAllActions();
    runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(kSlideSeconds, Vec2(0, 0))));
}

void HouseWall::onCloseWall(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED)
        return;
    // A second tap during the slide drops the pending last step and starts again, so onClosed does
    // not run twice.
    stopAllActions();
    auto* slide = engine::EaseExponentialOut::create(
        engine::MoveTo::create(kSlideSeconds, Vec2(0, -getBaseWinSize().height)));
    runAction(engine::Sequence::create(slide, engine::CallFunc::create([this] {
                                           setVisible(false);
                                           webView->setVisible(false);
                                           // Comes last because the owner may remove the wall in
                                           // it; no member may be touched afterwards.
                                           if (onClosed)
                                               onClosed();
                                       })));
}

// A failure after the page has loaded once (a later navigation inside it) leaves the page shown.
void HouseWall::onLoadFailed() {
    if (pageLoaded)
        return;
    webView->setVisible(false);
    if (engine::Node* loading = innerChild("icon_loadhing"))
        loading->setVisible(false);
    if (engine::Node* failed = innerChild("failed"))
        failed->setVisible(true);
}

void HouseWall::onLoadFinished() {
    pageLoaded = true;
    if (engine::Node* loading = innerChild("icon_loadhing"))
        loading->setVisible(false);
    // The script uses the page's own jQuery and its list, so it has to wait until the page is
    // there.
    webView->evaluateJS(getScriptToOrderByCategory());
}

void HouseWall::reload() {
    // The error view appears only while pageLoaded is false, so if that still holds, another
    // failure passes the check in onLoadFailed() and shows the view again.
    webView->loadURL(BuildSettings::get().wallUrl);
    webView->setVisible(true);
    if (engine::Node* failed = innerChild("failed"))
        failed->setVisible(false);
}

}  // namespace Brakell
