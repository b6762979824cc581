/*
 * Runs the confirmation sheet for a single share. show fits the sheet to the screen, places the
 * host's native text field over the text box, fills it, puts the capture in the preview and starts
 * the opening animation after a short delay. The field becomes visible only when that animation
 * ends with the sheet still open. Sending reads the field, hands text and picture path to the
 * chosen service and closes; cancelling just closes. Because the field belongs to the host and not
 * to the node tree, hide has to put it away separately before the sheet removes itself.
 */
#include "Element/PopupShareAlert.h"

#include <engine/Action.h>
#include <engine/CSLoader.h>
#include <engine/Director.h>
#include <engine/Sprite.h>
#include <engine/Widget.h>

#include <algorithm>
#include <cmath>

#include "Data/WordData.h"
#include "Utils/CapturedImage.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/ShareNativeBridge.h"
#include "Utils/SoundManager.h"
#include "Utils/StringUtil.h"
#include "Utils/Util.h"

using NativeExt::CommonNativeBridge;
using NativeExt::ShareNativeBridge;

namespace {

// Global orders are compared across the whole scene, so these must exceed the 10 and 11 that
// PopupShare gives its touch layer and buttons; the sheet's local order as a child would not lift
// it above them.
constexpr float kPanelZ = 20;
constexpr float kButtonZ = 21;
constexpr float kShowDelaySeconds = 0.01f;

const char* titleFor(PopupShareAlert::kShareType type) {
    switch (type) {
        case PopupShareAlert::kShareTypeFacebook:
            return "Facebook";
        case PopupShareAlert::kShareTypeLine:
            return "LINE";
        case PopupShareAlert::kShareTypeTwitter:
            break;
    }
    // Twitter leaves the switch by break and shares this return with a value outside the enum.
    return "Twitter";
}

}  // namespace

bool PopupShareAlert::init() {
    if (!engine::Node::init())
        return false;
    csb = engine::CSLoader::createNode(kFile);
    if (!csb)
        return false;
    // The sheet is laid out on the design area; it is placed and scaled about its centre.
    csb->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(csb->getContentSize());
    addChild(csb);

    engine::Node* panel = csb->getChildByName("alert_panel");
    if (panel)
        sendButton = dynamic_cast<engine::Button*>(panel->findChild("//alert_button_send"));
    initBtn();
    bindEnded(kButtonSend, panel, "//alert_button_send", [this] { onPressedButtonSend(); });
    bindEnded(kButtonCancel, panel, "//alert_button_cancel", [this] { onPressedButtonClose(); });

    if (panel)
        panel->setGlobalZOrder(kPanelZ);
    for (int key : {kButtonSend, kButtonCancel}) {
        // getButton finds only what bindEnded has registered, so this loop has to follow the two
        // bindings.
        if (engine::Widget* button = getButton(key))
            button->setGlobalZOrder(kButtonZ);
    }
    return true;
}

engine::Node* PopupShareAlert::panelChild(const std::string& name) const {
    engine::Node* panel = csb->getChildByName("alert_panel");
    return panel ? panel->getChildByName(name) : nullptr;
}

std::string PopupShareAlert::getShareText(int shareWord) {
    WordData* words = WordData::getInstance();
    // Zero, the default, and negative share words take the general text put together below.
    if (shareWord > 0)
        return words->getWord(shareWord + WordData::kWordHistoryShareBase);
    return words->getWord(WordData::kWordShareText1) + " " + words->getWord(WordData::kWordShareText2) + " " +
           words->getWord(WordData::kWordShareText3);
}

void PopupShareAlert::show(const std::string& path, kShareType type) {
    if (shown)
        return;
    shown = true;
    imagePath = path;
    shareType = type;
    // This must come before textFieldRect, which converts the box's corners through the sheet's
    // current scale and position.
    fitToScreen();

    if (auto* title = dynamic_cast<engine::Text*>(panelChild("alert_title"))) {
        title->setGlobalZOrder(kPanelZ);
        title->setString(titleFor(type));
    }
    if (engine::Node* text = panelChild("alert_text"))
        text->setVisible(false);

    const engine::Rect field = textFieldRect();
    CommonNativeBridge::initTextField(field.origin.x, field.origin.y, field.size.width, field.size.height,
                                      kTextFieldPlaceholder);
    const std::string shareText = getShareText(shareWord);
    // Twitter gets the text with its line breaks, LINE gets them as spaces, so "a\nb" becomes "a
    // b", and Facebook starts with an empty field.
    std::string fieldText;
    if (type == kShareTypeTwitter)
        fieldText = shareText;
    else if (type == kShareTypeLine)
        fieldText = BKUtils::StringUtil::replaceWord(shareText, "\n", " ");
    // Set also when empty: the field would otherwise start with whatever the host put in it.
    CommonNativeBridge::setTextFieldString(fieldText.c_str());

    showPreview();
    // The delay runs as an action of csb, so the stopAllActions in hide also cancels an opening
    // that has not started yet.
    csb->runAction(engine::Sequence::create(engine::DelayTime::create(kShowDelaySeconds),
                                            engine::CallFunc::create([this] { playShow(); })));
}

engine::Rect PopupShareAlert::textFieldRect() const {
    const engine::Node* box = panelChild("alert_text_box");
    if (!box)
        return {30, 80, 200, 150};
    // The sheet stands where its show animation ends, so the field sits on the box it was made for.
    const engine::Vec2 low = box->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 high =
        box->convertToWorldSpace(engine::Vec2(box->getContentSize().width, box->getContentSize().height));
    // World y grows upwards while the host counts down from the top, so the upper edge is
    // subtracted from the height: on a screen 1136 high, a box from y 400 to 700 gets top 436 and
    // height 300. min, max and abs keep the result valid if the corners come out swapped.
    const float screenHeight = engine::Director::getInstance()->getWinSize().height;
    return {std::min(low.x, high.x), screenHeight - std::max(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

void PopupShareAlert::fitToScreen() {
    engine::Node* bg = csb->getChildByName("bg");
    // The background's own scale counts but the sheet's does not, so calling this again gives the
    // same result instead of shrinking further. A background 800 wide gives a scale of 0.8;
    // without a background the scale stays as it is.
    const float width = bg ? bg->getContentSize().width * bg->getScaleX() : 0;
    if (width > 0)
        csb->setScale(640 / width);
    csb->setPosition(320, 566.5f);
}

void PopupShareAlert::showPreview() {
    engine::Node* placeholder = panelChild("alert_screenshot");
    engine::Texture2D* texture = BKUtils::CapturedImage::reloadTexture(imagePath);
    if (!placeholder)
        return;
    if (!texture) {
        if (auto* image = dynamic_cast<engine::ImageView*>(placeholder))
            image->loadTexture(kPreviewPlaceholder);
        return;
    }
    engine::Sprite* preview = engine::Sprite::createWithTexture(texture);
    preview->setName(kPreviewName);
    preview->setPosition(placeholder->getPosition());
    preview->setAnchorPoint(placeholder->getAnchorPoint());
    // The preview gets the placeholder's drawn width: 300 units at scale 0.5 make 150, so a
    // capture 750 pixels wide is scaled by 0.2.
    preview->setScale(placeholder->getContentSize().width * placeholder->getScaleX() /
                      static_cast<float>(texture->getPixelsWide()));
    // It takes the placeholder's place in the drawing order too, above the sheet's frame.
    preview->setGlobalZOrder(kPanelZ);
    // The copied position is relative to the placeholder's parent, so the preview has to be added
    // to that same parent.
    placeholder->getParent()->addChild(preview, placeholder->getLocalZOrder());
    placeholder->setVisible(false);
}

void PopupShareAlert::playShow() {
    if (!shown)
        return;
    fitToScreen();
    engine::RefPtr<PopupShareAlert> self(this);
    BKUtils::Util::doAction(
        kFile, "alert_show", csb,
        [self] {
            // Closed while it was opening: the field stays hidden.
            if (self->shown)
                CommonNativeBridge::setTextFieldVisible(true);
        },
        false);
}

void PopupShareAlert::onPressedButtonSend() {
    // Read before hide, which dismisses the keyboard and hides the field; this way the player's
    // edits go into the share.
    const std::string text = CommonNativeBridge::getTextFieldString();
    switch (shareType) {
        case kShareTypeTwitter:
            ShareNativeBridge::shareTwitterRun(text.c_str(), imagePath.c_str());
            break;
        case kShareTypeFacebook:
            ShareNativeBridge::shareFacebookRun(text.c_str(), imagePath.c_str());
            break;
        case kShareTypeLine:
            ShareNativeBridge::shareLineRun(text.c_str(), imagePath.c_str());
            break;
    }
    hide();
}

void PopupShareAlert::hide() {
    if (!shown)
        return;
    // Cleared first, so a second close returns early and an opening callback that still arrives
    // leaves the field hidden.
    shown = false;
    CommonNativeBridge::deleteKeyboard();
    CommonNativeBridge::setTextFieldVisible(false);
    SoundManager::getInstance()->playSE(kPushSE);
    // An opening still under way would fight the closing for the same nodes.
    csb->stopAllActions();
    // Removal from the parent may drop the last other reference, so this one keeps the sheet alive
    // until the callback has finished.
    engine::RefPtr<PopupShareAlert> self(this);
    BKUtils::Util::doAction(
        kFile, "alert_hide", csb, [self] { self->removeFromParent(); }, false);
}
