/*
 * Carries one item from its entrance in the room to its removal. The scene node does the moving
 * while the Item node stays put, so place and depth are taken from getPos. A first touch stops the
 * wandering and hands the item to the character, which then drives doGimmickInAction,
 * doGimmickAction and removeItem, or gives the item back with cancelGimmickAction.
 */
#include "Element/Item.h"

#include <engine/ActionTimeline.h>
#include <engine/CSLoader.h>
#include <engine/Director.h>
#include <engine/Log.h>

#include <cstdlib>

#include "Data/GameData.h"
#include "Element/IconArrow.h"
#include "Element/MainCharacter.h"
#include "Utils/RandomUtil.h"
#include "Utils/SoundManager.h"
#include "Utils/Util.h"

Item* Item::create(const ItemEntity& item, const std::string& name, const engine::Vec2& position,
                   MainCharacter* character, engine::Node*, AreaCallback area, int rId) {
    auto* node = new (std::nothrow) Item();
    if (node && node->initItem(item, name, position, character, std::move(area), rId)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Item::initItem(const ItemEntity& item, const std::string& name, const engine::Vec2& position,
                    MainCharacter* reportTo, AreaCallback area, int routeId) {
    itemEntity = item;
    rId = routeId;
    character = reportTo;
    // Has to be stored before doRandomMove runs below, which asks it for the area of the first
    // target.
    areaCallback = std::move(area);
    // Kept apart from the current position, because removeItem reports the side where the item
    // appeared, not the one it wandered to.
    startX = position.x;
    if (!addCsb(item.image, item.image, position))
        return false;
    setSpriteScale(kCsbScale);
    playShowAction();
    bindTouchArea();
    setLocalZOrder(getZOrderForY(getPos().y));
    setName(name);
    if (item.movable) {
        doRandomMove();
        // Only wandering changes an item's height, so an item that stays put keeps the depth set
        // above and needs no update.
        scheduleUpdate();
    }
    return true;
}

void Item::bindTouchArea() {
    touchArea = dynamic_cast<engine::Widget*>(getCsb()->findChild("//collision"));
    if (!touchArea) {
        // A scene file without its touch area leaves the item lying untouchable.
        ENGINE_ASSERT_LOG();
        return;
    }
    touchArea->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onTouchItem(sender, type); });
}

void Item::playShowAction() {
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(itemEntity.image);
    if (!timeline)
        return;
    // Tag 0 is what the tending stops, so the idle loop ends when the tending motion starts.
    timeline->setTag(kActionTagShow);
    // A draw of 0 gives speed 0.55 and a draw of 1 gives 0.45, so items shown together drift out
    // of step.
    timeline->setTimeSpeed((1.1f - 0.2f * BKUtils::RandomUtil::lrandUnit()) * 0.5f);
    timeline->play("in", false);
    timeline->setLastFrameCallFunc([timeline] {
        timeline->clearLastFrameCallFunc();
        timeline->play("wait", true);
    });
    getCsb()->runAction(timeline);
}

float Item::getActionSpeedRate() const {
    return GameData::getInstance()->isFever ? 2.0f : 1.0f;
}

void Item::doRandomMove() {
    engine::Node* csb = getCsb();
    // Drops a step still pending, so that calling this twice does not leave two chains of steps
    // running.
    csb->stopActionByTag(kActionTagWander);
    const float rate = getActionSpeedRate();
    // Gives 0 or 1: a draw of 0.5 becomes 0.75 and is cut to 0, a draw of 0.8 becomes 1.2 and is
    // cut to 1. A walk thus takes 1 or 2 seconds and a rest 0.5 or 1.5, halved during fever.
    const int n = static_cast<int>(BKUtils::RandomUtil::lrandUnit() * 1.5f);
    auto next = engine::CallFunc::create([this] { doRandomMove(); });
    engine::Sequence* sequence = nullptr;
    const bool move = BKUtils::RandomUtil::systemDraw() % 100 > 49;
    // Without an area callback the item rests on this draw too. The area is asked for anew at each
    // walk, so a changed one counts from the next step.
    if (move && areaCallback) {
        const engine::Vec2 target = BKUtils::RandomUtil::lrandPointIn(areaCallback());
        const float duration = static_cast<float>(n % 2 + 1) / rate;
        sequence = engine::Sequence::create(engine::MoveTo::create(duration, target), next);
        // The art faces left; it turns to face where it goes.
        csb->setRotationSkewY(target.x > csb->getPositionX() ? 180.0f : 0.0f);
    } else {
        const float duration = (static_cast<float>(n % 2) + 0.5f) / rate;
        sequence = engine::Sequence::create(engine::DelayTime::create(duration), next);
    }
    // The tag sits on the whole sequence, so stopping it also cancels the call that would start
    // the next step.
    sequence->setTag(kActionTagWander);
    csb->runAction(sequence);
}

void Item::stopRandomMove() {
    getCsb()->stopActionByTag(kActionTagWander);
}

void Item::update(float) {
    setLocalZOrder(getZOrderForY(getPos().y));
}

void Item::onTouchItem(engine::Ref*, engine::Widget::TouchEventType type) {
    if (type != engine::Widget::TouchEventType::BEGAN || touched)
        return;
    // Set before the character is told, so the item cannot enter its queue a second time until
    // cancelGimmickAction clears the flag.
    touched = true;
    stopRandomMove();
    if (character)
        character->onTouchGimmick(this);
    SoundManager::getInstance()->playSE(kTouchSE);
}

void Item::doGimmickInAction(std::function<void()> callback) {
    BKUtils::Util::doAction(itemEntity.image, "in_01", getCsb(), std::move(callback), false);
}

void Item::doGimmickAction(bool loop, std::function<void()> callback) {
    getCsb()->stopActionByTag(kActionTagShow);
    if (engine::ActionTimeline* timeline =
            BKUtils::Util::doAction(itemEntity.image, "motion", getCsb(), std::move(callback), loop))
        timeline->setTag(kActionTagGimmick);
}

void Item::removeItem() {
    getCsb()->stopActionByTag(kActionTagGimmick);
    // The end callback holds this reference, so the item outlives the "out" motion even if its
    // parent drops it meanwhile.
    engine::RefPtr<Item> self(this);
    BKUtils::Util::doAction(
        itemEntity.image, "out", getCsb(),
        [self] {
            self->setVisible(false);
            if (self->removeFinishedCallback)
                self->removeFinishedCallback(self->getTag());
        },
        false);
    if (removedCallback) {
        const bool leftHalf = startX < engine::Director::getInstance()->getWinSize().width / 2;
        removedCallback(itemEntity, getTag(), rId, leftHalf);
    }
}

void Item::showSwipeIcon() {
    IconArrow* arrow = IconArrow::create();
    if (!arrow)
        return;
    setIconArrow(arrow);
    arrow->show();
    // Undoes the scale of the item's scene file.
    arrow->setScale(1 / kCsbScale);
    getCsb()->addChild(arrow);
}
