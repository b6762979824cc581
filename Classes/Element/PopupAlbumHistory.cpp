/*
 * Shows a character between a back and a front gimmick, together with the record's picture and
 * texts. setUp swaps the scene's placeholder for an empty root node, and each accepted show clears
 * that root and loads the three parts into it. initializeDisplay holds the parts on one frame, and
 * taps on the photo switch between that still view and looping animations. A part is null when its
 * file name is empty or its file does not load, and the steps that use it pass over it.
 */
#include "Element/PopupAlbumHistory.h"

#include <engine/ActionTimeline.h>
#include <engine/CSLoader.h>
#include <engine/Log.h>
#include <engine/Widget.h>

#include "Data/GameData.h"
#include "Element/PopupShare.h"
#include "Utils/SoundManager.h"
#include "Utils/Util.h"

namespace {

// The parts' scene files stand 320 units, at the placeholder's scale, below the placeholder.
constexpr float kPlaceholderDrop = 320;

// Shows a scene file node still on one frame of its own timeline.
void freezeOnFrame(engine::Node* node, const std::string& file, const std::string& animation, int offset) {
    if (!node)
        return;
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(file);
    if (!timeline)
        return;
    const int frame = timeline->getAnimationInfo(animation).startIndex + offset;
    // Playing one frame without a loop leaves the timeline resting on the wanted frame: a start
    // index of 10 with an offset of 5 plays from 14 to 15.
    timeline->gotoFrameAndPlay(frame - 1, frame, false);
    node->runAction(timeline);
}

}  // namespace

void PopupAlbumHistory::setUp() {
    addSharePopup();
    for (const char* name : {"btn_next", "btn_next2"}) {
        if (engine::Node* arrow = commentChild(name))
            arrow->setVisible(false);
    }
    bindButtons();
    if (auto* photo = dynamic_cast<engine::Widget*>(commentChild("collision")))
        photo->addClickEventListener([this](engine::Ref*) { onPressedCharacterPhoto(); });
    engine::Node* placeholder = commentChild("korvant");
    if (!placeholder) {
        engine::logError("PopupAlbumHistory: %s has no korvant", kCsbFile);
        // charaRoot stays null here, so show leaves out the three parts but still fills in the
        // picture and the texts.
        return;
    }
    charaRoot = engine::Node::create();
    charaRoot->setName("charaRoot");
    charaRoot->setAnchorPoint(placeholder->getAnchorPoint());
    charaRoot->setScale(placeholder->getScaleX(), placeholder->getScaleY());
    // The drop shrinks with the placeholder: at a vertical scale of 0.5 the root sits 160 units
    // lower.
    charaRoot->setPosition(placeholder->getPositionX(),
                           placeholder->getPositionY() - placeholder->getScaleY() * kPlaceholderDrop);
    // The root takes over the placeholder's drawing order, and must be added before the
    // placeholder is detached and its parent can no longer be asked for.
    placeholder->getParent()->addChild(charaRoot, placeholder->getLocalZOrder());
    placeholder->removeFromParent();
}

void PopupAlbumHistory::show(const AlbumHistoryDTO& record, std::function<void()>) {
    if (!beginShow())
        return;
    dto = record;
    // Cleared first, so that a failed lookup does not leave the previous record's item in place.
    item = {};
    GameData::getInstance()->getItemEntityById(dto.charaId, item);
    if (charaRoot) {
        charaRoot->removeAllChildren();
        // The parts go in from back to front, which puts the character between its gimmicks.
        backGimmick = addPart(dto.csb_back_of_gimmick);
        charaNode = addPart(item.image);
        if (charaNode) {
            if (auto* collision = dynamic_cast<engine::Widget*>(charaNode->findChild("//collision")))
                collision->setTouchEnabled(false);
        }
        frontGimmick = addPart(dto.csb_front_of_gimmick);
        initializeDisplay();
    }
    BKUtils::Util::setPicture(commentChild("BGimg"), "material/album_history/" + dto.image_historyBG);
    setCommentText("Text_01", dto.skill_name);
    setCommentText("Text_02", pointsText(dto.carePoint));
    setCommentText("Text_03", dto.storyDescription);
    reveal();
}

engine::Node* PopupAlbumHistory::addPart(const std::string& file) {
    if (file.empty())
        return nullptr;
    engine::Node* part = engine::CSLoader::createNode(file);
    if (part)
        charaRoot->addChild(part);
    return part;
}

void PopupAlbumHistory::initializeDisplay() {
    for (engine::Node* part : {backGimmick, charaNode, frontGimmick}) {
        // Loops started by a tap must end first, or they would go on moving the part after it is
        // frozen.
        if (part)
            part->stopAllActions();
    }
    freezeOnFrame(backGimmick, dto.csb_back_of_gimmick, "wait", dto.frameOffset);
    freezeOnFrame(charaNode, item.image, "motion", 0);
    freezeOnFrame(frontGimmick, dto.csb_front_of_gimmick, "wait", dto.frameOffset);
}

void PopupAlbumHistory::onPressedCharacterPhoto() {
    animating = !animating;
    SoundManager::getInstance()->playSE(ButtonKellAdapter<int>::kPushSE);
    if (!animating) {
        initializeDisplay();
        return;
    }
    if (backGimmick)
        BKUtils::Util::doAction(dto.csb_back_of_gimmick, "wait", backGimmick, nullptr, true);
    if (frontGimmick)
        BKUtils::Util::doAction(dto.csb_front_of_gimmick, "wait", frontGimmick, nullptr, true);
    if (charaNode)
        BKUtils::Util::doAction(item.image, "motion", charaNode, nullptr, true);
}

void PopupAlbumHistory::onHidden() {
    if (backGimmick)
        backGimmick->stopAllActions();
    // The next showing opens frozen, so its first tap has to start the animations.
    animating = false;
}

void PopupAlbumHistory::onPressedButtonShare() {
    // The share text is the character's own word.
    if (PopupShare* share = getSharePopup())
        share->setShareWord(dto.charaId);
    openShare();
}
