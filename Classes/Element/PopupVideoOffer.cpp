/*
 * Opens and closes a video offer built from a scene file and passes its two buttons on. A subclass
 * calls initWithFile() first, since the other methods use the scene node it loads. The shown flag
 * guards both ways: show() does nothing while open, and hide() does nothing once closing has
 * begun.
 */
#include "Element/PopupVideoOffer.h"

#include <engine/CSLoader.h>
#include <engine/Log.h>

#include "Utils/Util.h"

bool PopupVideoOffer::initWithFile(const std::string& file) {
    if (!Node::init())
        return false;
    csbFile = file;
    csb = engine::CSLoader::createNode(csbFile);
    if (!csb)
        return false;
    setContentSize(csb->getContentSize());
    if (engine::Node* touch = csb->getChildByName("touch"))
        touch->setGlobalZOrder(10.0f);
    addChild(csb);
    setVisible(false);

    initBtn();
    addBtnDefaultInfo(kButtonChallenge, csb, "//btn_challenge");
    registerBtnFuncEnded(kButtonChallenge, [this](engine::Ref* sender, TouchEventType type) {
        onPressedButtonChallenge(sender, type);
    });
    addBtnDefaultInfo(kButtonClose, csb, "//btn_challenge_2");
    registerBtnFuncEnded(kButtonClose, [this](engine::Ref* sender, TouchEventType type) {
        onPressedButtonClose(sender, type);
    });
    // The buttons go to 11, one above the touch node's 10, so that the touch node does not cover
    // them. A button missing from the file is skipped.
    for (engine::Node* button :
         {commentChild({"btn_challenge"}), commentChild({"btn_01", "btn_challenge_2"})}) {
        if (button)
            button->setGlobalZOrder(11.0f);
    }
    return true;
}

void PopupVideoOffer::show(std::function<void()> first, std::function<void()> onChallenge) {
    // Stored before the shown check, so calling this on an open popup still replaces the watch
    // callback.
    challenge = std::move(onChallenge);
    show(std::move(first));
}

void PopupVideoOffer::show(std::function<void()>) {
    if (shown)
        return;
    shown = true;
    setVisible(true);
    BKUtils::Util::doAction(csbFile, "in_01", csb, nullptr, false);
}

void PopupVideoOffer::hide() {
    if (!shown)
        return;
    // Cleared when closing starts, not when it ends: a second close press during the animation is
    // ignored, and the close callback is not run twice.
    shown = false;
    // The end runs from the main-thread queue: the popup is kept until then.
    BKUtils::Util::doAction(
        csbFile, "out_01", csb,
        [self = engine::RefPtr<PopupVideoOffer>(this)] {
            self->setVisible(false);
            if (self->onClosePopup)
                self->onClosePopup();
        },
        false);
}

void PopupVideoOffer::onPressedButtonChallenge(engine::Ref*, TouchEventType) {
    engine::logDebug("チャレンジボタンが押された。");
    if (challenge)
        challenge();
}

void PopupVideoOffer::onPressedButtonClose(engine::Ref*, TouchEventType) {
    hide();
}

// Goes down one direct child per name and gives null as soon as one is missing. An empty path
// gives the comment node itself.
engine::Node* PopupVideoOffer::commentChild(std::initializer_list<const char*> path) const {
    engine::Node* node = csb->getChildByName("comment");
    for (const char* name : path) {
        if (!node)
            break;
        node = node->getChildByName(name);
    }
    return node;
}

engine::Text* PopupVideoOffer::commentText(std::initializer_list<const char*> path) const {
    // The cast also gives null when the node exists but is not a text, so callers need a single
    // check.
    return dynamic_cast<engine::Text*>(commentChild(path));
}
