/*
 * Loads a popup's scene file and runs its cycle of opening and closing. A subclass's show first
 * calls beginShow, then fills in its texts and ends with reveal. Closing makes the popup invisible
 * only when its animation has ended, and then calls onHidden before the close callback.
 */
#include "Element/PopupAlbumDetail.h"

#include <engine/CSLoader.h>
#include <engine/Widget.h>

#include <cstdio>

#include "Element/PopupShare.h"
#include "Utils/Util.h"

bool PopupAlbumDetail::init() {
    if (!Node::init())
        return false;
    csbNode = engine::CSLoader::createNode(csbFile);
    if (!csbNode)
        return false;
    setContentSize(csbNode->getContentSize());
    addChild(csbNode);
    setVisible(false);
    // Runs last, because the subclasses look up nodes in the loaded scene.
    setUp();
    return true;
}

void PopupAlbumDetail::bindButtons() {
    initBtn();
    bindEnded(kButtonClose, csbNode, "//btn_challenge_2", [this] { hide(); });
    bindEnded(kButtonAction, csbNode, "//btn_01", [this] { onPressedButtonAction(); });
}

void PopupAlbumDetail::addSharePopup() {
    sharePopup = PopupShare::create();
    if (sharePopup)
        addChild(sharePopup);
}

void PopupAlbumDetail::openShare() {
    if (sharePopup)
        sharePopup->show(SceneKell::kSceneAlbum, nullptr);
}

bool PopupAlbumDetail::beginShow() {
    if (shown)
        return false;
    shown = true;
    return true;
}

void PopupAlbumDetail::reveal() {
    setVisible(true);
    playAnimation("in_01", nullptr);
}

void PopupAlbumDetail::hide() {
    if (!shown)
        return;
    shown = false;
    playAnimation("out_01", [this] {
        setVisible(false);
        onHidden();
        // The member is emptied before the call, so the callback can set a new one for the next
        // showing.
        if (auto callback = std::exchange(onClosePopup, nullptr))
            callback();
    });
}

engine::Node* PopupAlbumDetail::commentChild(const std::string& name) const {
    engine::Node* comment = csbNode->getChildByName("comment");
    return comment ? comment->getChildByName(name) : nullptr;
}

void PopupAlbumDetail::setCommentText(const std::string& name, const std::string& text) const {
    if (auto* label = dynamic_cast<engine::Text*>(commentChild(name)))
        label->setString(text);
}

std::string PopupAlbumDetail::pointsText(long long points) {
    char text[64];
    // In UTF-8 the nine kana take 27 bytes; with the plus sign, at most 20 characters of number
    // and the terminator, that makes 49 of the 64.
    std::snprintf(text, sizeof text, "スパルヴォポイント+%lld", points);
    return text;
}

void PopupAlbumDetail::playAnimation(const std::string& animation, std::function<void()> done) {
    BKUtils::Util::doAction(csbFile, animation, csbNode, std::move(done), false);
}
