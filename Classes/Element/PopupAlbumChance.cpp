/*
 * Fills the popup from one record and switches it between a thumbnail view and a zoomed picture.
 * The two views have a touch area each, and these take turns: a tap disables its own area at once,
 * and the other is enabled only when the zoom animation has ended, so a further tap during the
 * movement does nothing. Opening, closing and the buttons come from the base class, whose init
 * calls setUp before the first show.
 */
#include "Element/PopupAlbumChance.h"

#include <engine/Log.h>
#include <engine/Widget.h>

#include "Utils/Util.h"

namespace {

constexpr const char* kParticleNames[] = {"kirakira01_0", "kirakira01", "kirakira02_0", "kirakira02"};

// A tap ends a touch that began on the widget and was released on it.
engine::Widget::TouchCallback onTap(std::function<void()> action) {
    return [action = std::move(action)](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED)
            action();
    };
}

}  // namespace

void PopupAlbumChance::setUp() {
    addSharePopup();
    // A particle node that the scene lacks leaves a null entry, which setParticlesVisible passes
    // over.
    for (size_t i = 0; i < particles.size(); ++i) {
        particles[i] = getCsbNode()->getChildByName(kParticleNames[i]);
        if (particles[i])
            particles[i]->setVisible(false);
    }
    for (const char* name : {"btn_next", "btn_next2"}) {
        if (engine::Node* arrow = commentChild(name))
            arrow->setVisible(false);
    }
    bindButtons();
    if (engine::Widget* touch = thumbnail()) {
        touch->addTouchEventListener(onTap([this] { onTappedThumbnail(); }));
        touch->setTouchEnabled(true);
    }
    if (engine::Widget* touch = picture()) {
        touch->addTouchEventListener(onTap([this] { onTappedPicture(); }));
        touch->setTouchEnabled(false);
    }
}

engine::Widget* PopupAlbumChance::thumbnail() const {
    return dynamic_cast<engine::Widget*>(commentChild("collision"));
}

engine::Widget* PopupAlbumChance::picture() const {
    // The large picture sits under its own holder, beside "comment", so commentChild cannot reach
    // it.
    engine::Node* holder = getCsbNode()->getChildByName("comment_0");
    return holder ? holder->getChildByName<engine::Widget*>("collision_0") : nullptr;
}

void PopupAlbumChance::show(const AlbumChanceDTO& record, std::function<void()>) {
    // A call while the popup is up returns here and leaves the displayed record as it was.
    if (!beginShow())
        return;
    dto = record;
    BKUtils::Util::setPicture(commentChild("BGimg"), "material/album_sparvo/" + dto.thumbnail);
    setCommentText("Text_01", dto.title);
    setCommentText("Text_02", pointsText(dto.earnedCount));
    setCommentText("Text_03", dto.description);
    if (engine::Node* holder = getCsbNode()->getChildByName("comment_0"))
        BKUtils::Util::setPicture(holder->getChildByName("story_img"), "material/story/" + dto.sparvo_image);
    reveal();
}

void PopupAlbumChance::onTappedThumbnail() {
    if (zoomed)
        return;
    zoomed = true;
    if (engine::Widget* touch = thumbnail())
        touch->setTouchEnabled(false);
    // Closing is held back while zoomed; the tap that starts the zoom out allows it again.
    if (engine::Widget* close = getButton(kButtonClose))
        close->setEnabled(false);
    engine::logDebug("[%s]", __PRETTY_FUNCTION__);
    playAnimation("in_02", [this] {
        if (engine::Widget* touch = picture())
            touch->setTouchEnabled(true);
    });
    setParticlesVisible(true);
}

void PopupAlbumChance::onTappedPicture() {
    if (!zoomed)
        return;
    if (engine::Widget* touch = picture())
        touch->setTouchEnabled(false);
    if (engine::Widget* close = getButton(kButtonClose))
        close->setEnabled(true);
    engine::logDebug("[%s]", __PRETTY_FUNCTION__);
    playAnimation("out_02", [this] {
        // The flag drops only when "out_02" has ended, so until then onTappedThumbnail still
        // returns early.
        zoomed = false;
        if (engine::Widget* touch = thumbnail())
            touch->setTouchEnabled(true);
    });
    setParticlesVisible(false);
}

void PopupAlbumChance::setParticlesVisible(bool visible) {
    for (engine::Node* particle : particles) {
        if (particle)
            particle->setVisible(visible);
    }
}

void PopupAlbumChance::onPressedButtonShare() {
    openShare();
}
