/*
 * Captures the screen, shows the picture in a popup and passes it on to a share sheet. The path
 * runs from show through the asynchronous capture to onCaptured, which opens the popup, then from
 * a service button through doShare to a PopupShareAlert, and from the host's answer through
 * onSucceedShare to hide. The shown flag ties these steps together: it is set when the capture is
 * requested, and the later steps check it. The close callback waits in the object until the
 * closing animation ends or the capture fails. init must have succeeded first, since the other
 * methods use the loaded scene file.
 */
#include "Element/PopupShare.h"

#include <engine/CSLoader.h>
#include <engine/Log.h>
#include <engine/ScreenCapture.h>
#include <engine/Sprite.h>
#include <engine/TextureCache.h>

#include <utility>

#include "Data/GameData.h"
#include "Utils/CapturedImage.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/Util.h"

using NativeExt::ShareNativeBridge;

namespace {

constexpr float kTouchZ = 10;
constexpr float kButtonZ = 11;
constexpr int kAlertZ = 21;

bool takesDailyBonus(SceneKell::kSceneType kind) {
    return kind == SceneKell::kSceneMain || kind == SceneKell::kSceneStory;
}

}  // namespace

PopupShare::~PopupShare() {
    // The callback registered in doShare holds a bare pointer to this popup, so it has to be
    // withdrawn before the object is gone.
    forgetShareAnswer();
}

bool PopupShare::init() {
    if (!engine::Node::init())
        return false;
    csb = engine::CSLoader::createNode(kFile);
    if (!csb)
        return false;
    setContentSize(csb->getContentSize());
    if (engine::Node* touch = csb->getChildByName("touch"))
        touch->setGlobalZOrder(kTouchZ);
    addChild(csb);
    setVisible(false);
    // Measured once, before a capture replaces the picture and changes its scale; onCaptured sizes
    // every later capture from this value.
    if (engine::Node* image = commentChild("IMG"))
        imageWidth = image->getContentSize().width * image->getScaleX();

    initBtn();
    engine::Node* comment = csb->getChildByName("comment");
    bindEnded(kButtonClose, comment, "//btn_close2", [this] { onPressedButtonClose(); });
    bindEnded(kButtonTwitter, comment, "//btn_twitter", [this] { onPressedButtonShareTwitter(); });
    bindEnded(kButtonFacebook, comment, "//btn_facebook", [this] { onPressedButtonShareFacebook(); });
    bindEnded(kButtonLine, comment, "//btn_Line", [this] { onPressedButtonShareLine(); });
    for (const char* name : {"btn_close2", "btn_twitter", "btn_facebook", "btn_Line"}) {
        if (engine::Node* button = commentChild(name))
            button->setGlobalZOrder(kButtonZ);
    }
    return true;
}

engine::Node* PopupShare::commentChild(const std::string& name) const {
    engine::Node* comment = csb->getChildByName("comment");
    return comment ? comment->getChildByName(name) : nullptr;
}

void PopupShare::show(SceneKell::kSceneType openedBy, std::function<void()> onClose) {
    if (shown)
        return;
    // Set before the capture is requested, so a second show in the meantime returns at once and a
    // hide in the meantime is noticed by onCaptured.
    shown = true;
    closeCallback = std::move(onClose);
    kind = openedBy;
    if (engine::Node* note = commentChild("Text_02"))
        note->setVisible(takesDailyBonus(kind) && GameData::getInstance()->getDailyShareFlg());
    // Still invisible, so the popup is not in the picture.
    engine::RefPtr<PopupShare> self(this);
    engine::ScreenCapture::captureScreen(
        [self](bool succeeded, const std::string& path) { self->onCaptured(succeeded, path); }, kCaptureFile);
}

void PopupShare::onCaptured(bool succeeded, const std::string& path) {
    // Closed while the capture was taken; or its screen was left, and the owner with it.
    if (!shown)
        return;
    if (!isRunning()) {
        shown = false;
        closeCallback = nullptr;
        return;
    }
    // Without a fresh capture there is nothing to share: an older file would show another screen.
    engine::Texture2D* texture = succeeded ? BKUtils::CapturedImage::reloadTexture(path) : nullptr;
    if (!texture) {
        engine::logInfo("PopupShare: no screen capture to share, the popup stays closed");
        // Cleared before the callback runs, so the owner may call show again from inside it.
        shown = false;
        runCloseCallback();
        return;
    }
    setVisible(true);
    screenshotPath = path;
    if (auto* image = dynamic_cast<engine::Sprite*>(commentChild("IMG"))) {
        image->setTexture(texture);
        // The capture has the frame's size, which need not be the design size.
        if (imageWidth > 0)
            image->setScale(imageWidth / static_cast<float>(texture->getPixelsWide()));
    }
    BKUtils::Util::doAction(kFile, "in_01", csb, nullptr, false);
}

void PopupShare::hide() {
    if (!shown)
        return;
    shown = false;
    // Only the cache entry goes here. The sprite keeps its texture until the animation ends, so
    // the picture stays visible while the popup closes.
    if (!screenshotPath.empty())
        engine::TextureCache::getInstance()->removeTextureForKey(screenshotPath);
    // The callback's reference keeps the popup alive until the animation has ended, even if its
    // owner lets go of it.
    engine::RefPtr<PopupShare> self(this);
    BKUtils::Util::doAction(
        kFile, "out_01", csb,
        [self] {
            self->setVisible(false);
            // The capture goes with the popup: the next share shows a new one, and the old one
            // would stay in memory beside it while it is read.
            if (auto* image = dynamic_cast<engine::Sprite*>(self->commentChild("IMG")))
                image->setTexture(static_cast<engine::Texture2D*>(nullptr));
            self->runCloseCallback();
        },
        false);
}

void PopupShare::runCloseCallback() {
    // The member is emptied before the call, so a callback that opens the popup again can store a
    // new one without losing it.
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
}

void PopupShare::doShare(PopupShareAlert::kShareType type) {
    shareTicket = ShareNativeBridge::setCallFunc([this](int code) { onSucceedShare(code); });
    PopupShareAlert* alert = PopupShareAlert::create();
    if (!alert)
        return;
    // The word must be set before show, which builds the share text from it.
    alert->setShareWord(shareWord);
    addChild(alert, kAlertZ);
    alert->show(screenshotPath, type);
}

void PopupShare::onSucceedShare(int) {
    GameData* game = GameData::getInstance();
    if (takesDailyBonus(kind) && game->getDailyShareFlg()) {
        // Clearing the flag first limits the bonus to one: a further answer finds it false and
        // only closes the popup.
        game->setDailyShareFlg(false);
        game->feverRequested = 1;
        NativeExt::CommonNativeBridge::sendEvent("share", "story", "_shareType", 0);
        NativeExt::CommonNativeBridge::sendAdbrixEvent("_shareType", 0);
    }
    hide();
}

void PopupShare::forgetShareAnswer() {
    ShareNativeBridge::clearCallFunc(shareTicket);
}
