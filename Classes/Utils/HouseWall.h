#pragma once

#include <engine/Widget.h>

#include <functional>
#include <string>

namespace engine {
class WebView;
}

namespace Brakell {

// The maker's app catalogue: a full-screen panel that slides up over the screen with the wall
// page in a web view under a fixed header, a loading indicator, and an error view with a reload
// button. Once the page has loaded, a page script lifts the featured items and then the wall's
// category to the top. Store links open in the system browser. The page is asked for on the
// first show only; later shows keep it.
class HouseWall : public engine::Widget {
public:
    enum kCategory : int { kCategoryGirl = 0, kCategoryAction = 1, kCategoryHouchi = 2, kCategoryOthers = 3 };

    static constexpr const char* kSceneFile = "csb/houseWall/wall_scene.csb";
    static constexpr const char* kLoadingFile = "csb/houseWall/icon_loading.csb";
    static constexpr const char* kHeaderFile = "csb/houseWall/wall_header.jpg";
    static constexpr const char* kCloseFile = "csb/houseWall/btn_close.csb";
    static constexpr const char* kScriptScheme = "market";
    static constexpr float kSlideSeconds = 0.75f;

    // A new hidden wall added to `parent`; null, and nothing added, when the wall cannot be built.
    static HouseWall* create(engine::Node* parent, kCategory category);
    bool init() override;

    virtual kCategory getCategory() const { return category; }
    virtual void setCategory(kCategory value) { category = value; }
    virtual engine::WebView* getWebView() const { return webView; }
    virtual void setWebView(engine::WebView* view) { webView = view; }

    void show();
    void onCloseWall(engine::Ref* sender, TouchEventType type);
    // Runs once each time the wall has slid out and hidden itself; the owner may remove it there.
    void setOnClosed(std::function<void()> callback) { onClosed = std::move(callback); }

    // The screen in the 640-wide design space.
    static engine::Size getBaseWinSize();
    std::string getScriptToOrderByCategory() const;
    static const char* getCategoryClassName(kCategory category);

    bool isPageRequested() const { return pageRequested; }
    bool isPageLoaded() const { return pageLoaded; }

private:
    void initWebView(float scale);
    void onLoadFailed();
    void onLoadFinished();
    void reload();
    engine::Node* innerChild(const std::string& name) const;

    bool pageRequested = false;
    kCategory category = kCategoryOthers;
    engine::WebView* webView = nullptr;  // a child of the wall
    bool pageLoaded = false;
    engine::Node* wallInner = nullptr;
    std::function<void()> onClosed;
};

}  // namespace Brakell
