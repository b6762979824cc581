/*
 * Offers an event item's quiz talk, with the item's scene file hung under a holder node that init
 * puts into the popup. Opening adds the item and closing empties the holder. Both buttons are
 * ignored while busy, that is from the opening until shortly after its animation.
 */
#include "Element/PopupEventChance.h"

#include <engine/CSLoader.h>
#include <engine/Log.h>

#include "Data/WordData.h"
#include "Utils/Util.h"

bool PopupEventChance::init() {
    if (!initWithFile())
        return false;
    raiseTouchLayerAndButtons();
    placeHolder();
    if (showsInvite)
        setText("comment/Text_01_0", WordData::getInstance()->getWord(WordData::kWordEventChanceInvite));
    initBtn();
    bindEnded(kButtonChallenge, getCsb(), "//btn_challenge", [this] {
        if (!busy)
            onPressedButtonChallenge();
    });
    bindEnded(kButtonClose, getCsb(), "//btn_challenge_2", [this] {
        if (!busy)
            hide();
    });
    return true;
}

void PopupEventChance::placeHolder() {
    holder = engine::Node::create();
    engine::Node* image = nodeAt("comment/Panel/IMG");
    if (!image) {
        // Without the picture to replace, the item shows at the popup's origin.
        ENGINE_ASSERT_LOG();
        getCsb()->addChild(holder);
        return;
    }
    BKUtils::Util::replacePicture(image, holder, kHolderDrop);
}

void PopupEventChance::show(const ItemEntity& item, std::function<void()> close,
                            std::function<void()> challenge) {
    challengeCallback = std::move(challenge);
    show(item, std::move(close));
}

void PopupEventChance::show(const ItemEntity& item, std::function<void()> close) {
    // An open popup keeps its item and close callback; the ones passed in are dropped.
    if (!openBlocked())
        return;
    closeCallback = std::move(close);
    if (engine::Node* itemCsb = engine::CSLoader::createNode(item.image)) {
        holder->addChild(itemCsb);
        BKUtils::Util::doAction(item.image, "wait", itemCsb, nullptr, true);
    }
}

void PopupEventChance::hide() {
    engine::RefPtr<PopupEventChance> self(this);
    close([self] {
        // Emptied here so the next show does not draw its item over this one.
        self->holder->removeAllChildren();
        // Taken out before the call, so a callback that opens the popup again can store a new one
        // without losing it.
        if (auto closed = std::exchange(self->closeCallback, nullptr))
            closed();
    });
}

void PopupEventChance::setTalkCount(int count) {
    setText("comment/Text_02", std::to_string(count));
}

// The slot is emptied before the call, so a second press finds nothing to run.
void PopupEventChance::onPressedButtonChallenge() {
    if (auto challenge = std::exchange(challengeCallback, nullptr))
        challenge();
}
