/*
 * Loads a card popup from a scene file, plays its opening and closing animations and passes
 * presses of its two buttons to the owner through one callback. initUI has to succeed first: it
 * sets the scene node that the animations run on and the popup base where the buttons and balloon
 * are looked up.
 */
#include "Element/AlbumPopupBase.h"

#include <engine/ActionTimeline.h>
#include <engine/CSLoader.h>
#include <engine/Widget.h>

#include "Utils/Util.h"

AlbumPopupBase::~AlbumPopupBase() {
    if (csbNode)
        csbNode->release();
}

bool AlbumPopupBase::initUI(const std::string& file) {
    csbFile = file;
    csbNode = engine::CSLoader::createNode(file);
    if (!csbNode)
        return false;
    // This extra reference keeps the node valid even if it is removed from its parent; the
    // destructor gives it back.
    csbNode->retain();
    setContentSize(csbNode->getContentSize());
    addChild(csbNode);
    if (auto* mask = csbNode->getChildByName<engine::Widget*>("mask"))
        mask->setTouchEnabled(false);
    setPopupBase(csbNode->getChildByName("popup_base"));
    if (popupBase) {
        setIconScrollLeft(popupBase->getChildByName("icon_scroll_left"));
        setIconScrollRight(popupBase->getChildByName("icon_scroll_right"));
    }
    initButtonEvent();
    // Holds the card on frame 0 until show or hide replaces this timeline.
    if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(file)) {
        csbNode->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    return true;
}

void AlbumPopupBase::initButtonEvent() {
    // The tap guard is shared by all buttons, so one left closed by an earlier tap would block
    // these.
    initBtn();
    bindEnded(kBtnMain, popupBase, "//btn_01", [this] { pushBtn(); });
    bindEnded(kBtnShare, popupBase, "//btn_00", [this] { pushShareBtn(); });
}

void AlbumPopupBase::pushBtn() {
    if (buttonCallback)
        buttonCallback(kBtnMain);
}

void AlbumPopupBase::pushShareBtn() {
    if (buttonCallback)
        buttonCallback(kBtnShare);
}

void AlbumPopupBase::playAnimation(const std::string& animation, std::function<void()> callback) {
    // Without a scene node the callback is dropped, not run.
    if (!csbNode)
        return;
    // Stops the paused or still running timeline, so two never drive the node together.
    csbNode->stopAllActions();
    BKUtils::Util::doAction(csbFile, animation, csbNode, std::move(callback), false);
}

void AlbumPopupBase::show(std::function<void()> callback) {
    playAnimation("popup_in", std::move(callback));
}

void AlbumPopupBase::hide(std::function<void()> callback) {
    playAnimation("popup_out", std::move(callback));
}

void AlbumPopupBase::setBalloonVisible(bool visible) {
    engine::Node* balloon = popupBase ? popupBase->getChildByName("balloon") : nullptr;
    if (!balloon)
        return;
    balloon->setVisible(visible);
    if (!visible)
        return;
    if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kBalloonFile)) {
        balloon->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 1, false);
    }
}
