#pragma once

#include <engine/Node.h>

#include <string>

#include "Element/ButtonKellAdapter.h"

namespace engine {
class Button;
}

// The confirmation sheet for one service: the capture again, the share text in the host's text
// field for the player to edit, and the send that hands text and picture to the host. Made for one
// share; once closed it removes itself.
class PopupShareAlert : public engine::Node, public ButtonKellAdapter<int> {
public:
    enum kShareType : int { kShareTypeTwitter = 0, kShareTypeFacebook = 1, kShareTypeLine = 2 };
    enum kButton : int { kButtonCancel = 0, kButtonSend = 2 };

    static constexpr const char* kFile = "common_share_alert.csb";
    static constexpr const char* kPreviewName = "screenShotPreview";
    // Shown in the preview's place only when the capture cannot be read.
    static constexpr const char* kPreviewPlaceholder = "bg_room_02.png";
    static constexpr const char* kTextFieldPlaceholder = "タップしてテキストを入力...";

    ENGINE_CREATE_FUNC(PopupShareAlert)
    bool init() override;

    void show(const std::string& imagePath, kShareType type);
    void hide();
    void onPressedButtonSend();
    void onPressedButtonClose() { hide(); }

    // Word (share word + 39) when the share word is set, else words 11, 13 and 14 with spaces.
    static std::string getShareText(int shareWord);

    int getShareWord() const { return shareWord; }
    void setShareWord(int word) { shareWord = word; }
    bool isShown() const { return shown; }
    kShareType getShareType() const { return shareType; }
    const std::string& getImagePath() const { return imagePath; }
    engine::Button* getSendButton() const { return sendButton; }
    // Where the host's text field goes: over the sheet's text box, in design units from the
    // screen's top-left corner as the host places its views.
    engine::Rect textFieldRect() const;

private:
    engine::Node* panelChild(const std::string& name) const;
    // 640 units wide whatever the sheet was drawn for, centred on the screen.
    void fitToScreen();
    void showPreview();
    void playShow();

    int shareWord = 0;
    bool shown = false;
    engine::Node* csb = nullptr;  // a child
    std::string imagePath;
    kShareType shareType = kShareTypeTwitter;
    engine::Button* sendButton = nullptr;  // in the csb's tree
};
