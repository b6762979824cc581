#pragma once

#include <engine/Node.h>

#include <functional>
#include <string>

#include "Element/ButtonKellAdapter.h"
#include "Element/PopupShareAlert.h"
#include "SceneKell.h"
#include "Utils/ShareNativeBridge.h"

// Captures the screen, shows the capture and offers the three services, each through a
// PopupShareAlert. The first share of a day answered by the host from the room or a talk scene
// takes the daily share bonus: a fever in the room. Made once by each screen that offers sharing,
// shown and hidden again and again.
class PopupShare : public engine::Node, public ButtonKellAdapter<int> {
public:
    enum kButton : int { kButtonClose = 0, kButtonTwitter = 13, kButtonFacebook = 14, kButtonLine = 15 };

    static constexpr const char* kFile = "pop_Share.csb";
    static constexpr const char* kCaptureFile = "screenshot.jpg";

    ENGINE_CREATE_FUNC(PopupShare)
    ~PopupShare() override;
    bool init() override;

    // Opens once the screen has been captured; `onClose` runs once after the popup has closed,
    // also when there is no capture to show and it never opens.
    void show(SceneKell::kSceneType kind, std::function<void()> onClose);
    void hide();
    void doShare(PopupShareAlert::kShareType type);
    // The host's answer to the share; the code is not examined.
    void onSucceedShare(int code);

    void onPressedButtonClose() { hide(); }
    void onPressedButtonShareTwitter() { doShare(PopupShareAlert::kShareTypeTwitter); }
    void onPressedButtonShareFacebook() { doShare(PopupShareAlert::kShareTypeFacebook); }
    void onPressedButtonShareLine() { doShare(PopupShareAlert::kShareTypeLine); }

    // Set before show: the share text becomes word (share word + 39).
    int getShareWord() const { return shareWord; }
    void setShareWord(int word) { shareWord = word; }
    bool isShown() const { return shown; }
    SceneKell::kSceneType getKind() const { return kind; }
    const std::string& getScreenshotPath() const { return screenshotPath; }

private:
    engine::Node* commentChild(const std::string& name) const;
    void onCaptured(bool succeeded, const std::string& path);
    void runCloseCallback();
    // A share sent and then closed is still answered; once the popup is gone the slot is empty.
    void forgetShareAnswer();

    int shareWord = 0;
    bool shown = false;
    engine::Node* csb = nullptr;  // a child
    SceneKell::kSceneType kind = SceneKell::kSceneMain;
    std::string screenshotPath;
    std::function<void()> closeCallback;
    NativeExt::ShareNativeBridge::Ticket shareTicket = 0;
    float imageWidth = 0;  // the capture's width on screen, as the scene file draws "IMG"
};
