// Sections: building; body animations and touch; the balloon; tending; place and depth.
#include "Element/MainCharacter.h"

#include <engine/ActionTimeline.h>
#include <engine/CSLoader.h>
#include <engine/Log.h>

#include <algorithm>

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "Element/Item.h"
#include "Utils/MasterUtil.h"
#include "Utils/RandomUtil.h"
#include "Utils/SoundManager.h"
#include "Utils/StringUtil.h"

namespace {

// playAnimation uses the kAnimation value as an index here, so the order of the names has to
// follow that enum.
constexpr const char* kAnimationNames[] = {"chara_tap", "wait_01", "in_01",        "in_02",   "out_01",
                                           "out_02",    "touch",   "chara_action", "chara_ad"};
constexpr const char* kBalloonHideKey = "showCharaTweetBalloon";
constexpr float kBalloonSeconds = 3;
constexpr int kBalloonFullWidthCharacters = 8;
// Where the character may stand to tend an item.
constexpr float kTendMinX = 128, kTendMaxX = 512, kTendMinY = 0, kTendMaxY = 1133;
constexpr float kItemFreeBand = 250;

}  // namespace

// ---- building -------------------------------------------------------------------------------

void MainCharacter::initialize(const CharaEntity& row) {
    chara = row;
    body = engine::CSLoader::createNode(kBodyFile);
    // Without a body nothing below is built, and playAnimation returns without running its
    // callback.
    if (!body)
        return;
    body->setName(kBodyFile);
    engine::Node* found = body->findChild("//collision");
    collision = dynamic_cast<engine::Widget*>(found);
    if (collision) {
        // The touch widget's size becomes the body's size, from which the gimmicks, the balloon's
        // height and getRect are worked out.
        body->setContentSize(found->getContentSize());
    } else {
        // Without its touch area the character stands in the room but cannot be tapped.
        ENGINE_ASSERT_LOG();
    }
    const engine::Size size = body->getContentSize();
    body->setScale(kScale);
    addChild(body);
    // This node itself is not scaled, only the body in it, so its own size has to be given already
    // scaled.
    setContentSize(engine::Size(size.width * kScale, size.height * kScale));

    // The gimmicks stand where the character's position is.
    const engine::Vec2 anchor(getAnchorPoint().x * getContentSize().width,
                              getAnchorPoint().y * getContentSize().height);
    backGimmick = engine::CSLoader::createNode(chara.csb_back_of_gimmick);
    if (backGimmick) {
        backGimmick->setName(chara.csb_back_of_gimmick);
        backGimmick->setContentSize(size);
        backGimmick->setScale(kScale);
        backGimmick->setPosition(anchor);
        backGimmick->setVisible(false);
        addChild(backGimmick);
    }
    frontGimmick = engine::CSLoader::createNode(chara.csb_front_of_gimmick);
    if (frontGimmick) {
        frontGimmick->setName(chara.csb_front_of_gimmick);
        frontGimmick->setContentSize(size);
        frontGimmick->setScale(kScale);
        frontGimmick->setPosition(getPosition());
        frontGimmick->setVisible(false);
        // Placed beside the character rather than inside it, so that it sorts by its own depth
        // among the character's siblings. For that the character must have its parent before
        // initialize is called.
        if (getParent())
            getParent()->addChild(frontGimmick);
        else
            addChild(frontGimmick);
    }

    engine::Node* balloonHolder = engine::Node::create();
    // Puts the balloon 10 units above the scaled height of the body.
    balloonHolder->setPosition(0, 10 + size.height * kScale);
    addChild(balloonHolder);
    balloon = engine::CSLoader::createNode(kBalloonFile);
    if (balloon) {
        balloon->setVisible(false);
        balloonHolder->addChild(balloon);
        if (engine::Node* com = balloon->getChildByName("com"))
            balloonText = com->getChildByName<engine::Text*>("Text_com");
    }
    setSpeechNode(balloon);
    setSpeechTextNode(balloonText);

    if (collision) {
        collision->setTouchEnabled(true);
        collision->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onTouchChara(sender, type); });
    }
    playAnimation(kAnimationWait, nullptr, true);
}

// ---- body animations and touch --------------------------------------------------------------

void MainCharacter::playAnimation(kAnimation animation, std::function<void()> callback, bool loop) {
    if (!body)
        return;
    // Loaded before the running motion is stopped, so a failed load leaves that motion playing.
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kBodyFile);
    if (!timeline)
        return;
    body->stopActionByTag(kActionTagBody);
    timeline->play(kAnimationNames[animation], loop);
    timeline->setTimeSpeed(getActionTimeSpeed());
    timeline->setTag(kActionTagBody);
    timeline->setLastFrameCallFunc([this, animation, callback = std::move(callback)] {
        // The callback comes first and the return to waiting second, so a body motion started
        // inside the callback is replaced at once by the waiting loop.
        if (callback)
            callback();
        if (animation != kAnimationWait)
            playAnimation(kAnimationWait, nullptr, true);
        // Puts the body back to its normal scale, whatever scale the motion ended on.
        body->setScale(kScale);
    });
    body->runAction(timeline);
}

void MainCharacter::onTouchChara(engine::Ref*, engine::Widget::TouchEventType type) {
    // While leaving for an item the reaction would cut the way to it short.
    if (type != engine::Widget::TouchEventType::BEGAN || !queue.empty())
        return;
    // A tap while a balloon is up brings no new line, but the touch motion below still plays.
    showCharaTweetBalloon();
    playAnimation(kAnimationTouch, nullptr, false);
}

engine::ActionTimeline* MainCharacter::getAction() const {
    return body ? dynamic_cast<engine::ActionTimeline*>(body->getActionByTag(kActionTagBody)) : nullptr;
}

float MainCharacter::getActionTimeSpeed() const {
    return GameData::getInstance()->isFever ? 1.0f : 0.5f;
}

void MainCharacter::setTouchEnabled(bool enabled) {
    // Works through visibility: a hidden widget takes no touches.
    if (collision)
        collision->setVisible(enabled);
}

// ---- the balloon ----------------------------------------------------------------------------

void MainCharacter::showCharaTweetBalloon() {
    if (balloonShown)
        return;
    const PlayerEntity& player = GameData::getInstance()->getPlayerInfo();
    const auto lines =
        WordData::getInstance()->getCharaWordList(WordData::kCharaWordTap, player.charaId, player.stageId);
    if (lines.empty()) {
        engine::logInfo("!!!!!キャラクタータップ時の台詞データがありません");
        return;
    }
    // The single-precision draw can round up to 1.
    const size_t pick =
        std::min(static_cast<size_t>(BKUtils::RandomUtil::lrandUnit() * lines.size()), lines.size() - 1);
    showCharaTweetBalloon(lines[pick].first);
    SoundManager::getInstance()->playVoice(lines[pick].second.c_str());
}

void MainCharacter::showCharaTweetBalloon(const std::string& text) {
    if (!balloon)
        return;
    // Stays true until the balloon has left, so a tap in the meantime adds no line, while a direct
    // call with a text still replaces the one shown.
    balloonShown = true;
    // A new line replaces one on its way out, whose end would hide it.
    balloon->stopAllActions();
    if (engine::ActionTimeline* in = engine::CSLoader::createTimeline(kBalloonFile)) {
        in->play("in", false);
        balloon->runAction(in);
    }
    if (balloonText) {
        balloonText->setString(text);
        balloonText->setScaleX(1);
    }
    balloon->setVisible(true);
    const int count = BKUtils::StringUtil::countUTF8String(text.c_str());
    // Longer lines are squeezed to the width of eight characters: 10 characters give a scale of
    // 0.8, 16 give 0.5. The reset to 1 above keeps a short line from inheriting the squeeze of the
    // one before.
    if (balloonText && count > kBalloonFullWidthCharacters)
        balloonText->setScaleX(static_cast<float>(kBalloonFullWidthCharacters) / count);
    scheduleOnce([this](float) { hideCharaTweetBalloon(); }, kBalloonSeconds, kBalloonHideKey);
}

void MainCharacter::hideCharaTweetBalloon() {
    if (!balloonShown)
        return;
    // The balloon may be hidden early, as when an item is touched, so the pending timer is
    // cancelled here by its key.
    unschedule(kBalloonHideKey);
    engine::ActionTimeline* out = engine::CSLoader::createTimeline(kBalloonFile);
    // With no closing motion there is no last frame to reset the flag, so it is done here;
    // otherwise later taps would stay silent.
    if (!out) {
        balloonShown = false;
        balloon->setVisible(false);
        return;
    }
    out->play("out", false);
    out->setLastFrameCallFunc([this] {
        balloonShown = false;
        balloon->setVisible(false);
    });
    balloon->runAction(out);
}

// ---- tending --------------------------------------------------------------------------------

void MainCharacter::onTouchGimmick(GameObject* object) {
    auto* item = dynamic_cast<Item*>(object);
    if (!item)
        return;
    hideCharaTweetBalloon();
    queue.emplace_back(item);
    // Only the first item in an empty queue sets the character off. Later ones wait until
    // doRepeatGimmickAction moves on to them.
    if (queue.size() != 1)
        return;
    const kAnimation leave = getPositionX() < item->getPos().x ? kAnimationOut02 : kAnimationOut01;
    // The reference keeps the item alive while the leaving motion plays.
    playAnimation(
        leave, [this, target = engine::RefPtr<Item>(item)] { startGimmickAction(target.get()); }, false);
}

void MainCharacter::startGimmickAction(GameObject* object) {
    auto* item = dynamic_cast<Item*>(object);
    // The queue may have been given back while the character was on its way.
    if (!item || !isQueued(item))
        return;
    const engine::Vec2 at = item->getPos();
    // The character is kept within the bounds while the item stays where it is: an item at (40,
    // 300) is tended from (128, 300).
    setPosition(std::clamp(at.x, kTendMinX, kTendMaxX), std::clamp(at.y, kTendMinY, kTendMaxY));
    if (frontGimmick)
        frontGimmick->setPosition(getPosition());
    // Has to follow the move, since the depth is computed from the new height.
    updateZOrder();

    if (BKUtils::MasterUtil::isSpecialType(item->getItemEntity().rarity, "E")) {
        // An ordinary item tended just before may have left the gimmicks shown and the body
        // hidden, so both are set explicitly. For this type the body stays in view and the item's
        // own motion, played once, decides when the tending ends.
        setGimmicksVisible(false);
        body->setVisible(true);
        item->doGimmickInAction([this, target = engine::RefPtr<Item>(item)] {
            target->doGimmickAction(false, [this] { finishListener(); });
        });
        return;
    }
    body->setVisible(false);
    item->doGimmickInAction([this, target = engine::RefPtr<Item>(item)] {
        setGimmicksVisible(true);
        // Loops with no callback of its own: the passes counted below decide the end, and
        // removeItem stops the loop.
        target->doGimmickAction(true, nullptr);
        doRepeatGimmickAction(chara.action_repeat_times, 0, [this] {
            setGimmicksVisible(false);
            body->setVisible(true);
        });
    });
}

void MainCharacter::doRepeatGimmickAction(int total, int done, std::function<void()> finish) {
    // Cuts the tending short when another item waits, but not before one full pass. The finish
    // callback is dropped here on purpose of the hand-over: the body stays hidden or is shown
    // again by startGimmickAction for the next item.
    if (done > 0 && queue.size() >= 2) {
        removeFirstItem();
        startGimmickAction(queue.front().get());
        return;
    }
    // With a total of 3 and one item, passes run for done 0, 1 and 2; the call with 3 removes the
    // item and brings the body back through finish.
    if (done >= total) {
        if (!queue.empty())
            removeFirstItem();
        if (finish)
            finish();
        return;
    }
    engine::ActionTimeline* back =
        backGimmick ? engine::CSLoader::createTimeline(chara.csb_back_of_gimmick) : nullptr;
    if (!back) {
        // No gimmick to watch (the loader has said why): the item is tended at once.
        doRepeatGimmickAction(total, total, std::move(finish));
        return;
    }
    back->play("wait", false);
    back->setTimeSpeed(getActionTimeSpeed());
    back->setTag(kActionTagGimmick);
    // The back gimmick alone counts the passes. The front one just plays alongside, so a missing
    // front file does not hold up the tending.
    back->setLastFrameCallFunc(
        [this, total, done, finish = std::move(finish)] { doRepeatGimmickAction(total, done + 1, finish); });
    backGimmick->runAction(back);
    if (engine::ActionTimeline* front =
            frontGimmick ? engine::CSLoader::createTimeline(chara.csb_front_of_gimmick) : nullptr) {
        front->play("wait", false);
        front->setTimeSpeed(getActionTimeSpeed());
        front->setTag(kActionTagGimmick);
        frontGimmick->runAction(front);
    }
}

void MainCharacter::stopGimmickAction() {
    // Stopping the back timeline also discards its last-frame callback, so no further pass is
    // started.
    for (engine::Node* gimmick : {backGimmick, frontGimmick}) {
        if (gimmick)
            gimmick->stopAllActions();
    }
    const auto released = std::move(queue);
    // A moved-from container is left in an unspecified state, so it is emptied explicitly before
    // the items become touchable again.
    queue.clear();
    for (const auto& item : released)
        item->cancelGimmickAction();
}

void MainCharacter::removeFirstItem() {
    // This reference keeps the item alive once the queue has let go of it. It is erased before
    // removeItem so that the removal callback finds a queue without it.
    const engine::RefPtr<Item> item = queue.front();
    queue.erase(queue.begin());
    item->removeItem();
}

void MainCharacter::finishListener() {
    // The removal reward stops the tending itself; the queue is emptied first so that the listener
    // is not given back while it leaves.
    const auto queued = std::move(queue);
    queue.clear();
    if (queued.empty())
        return;
    // Of three queued items the first leaves, and the second and third can be touched again.
    queued.front()->removeItem();
    for (size_t i = 1; i < queued.size(); ++i)
        queued[i]->cancelGimmickAction();
}

bool MainCharacter::isQueued(const Item* item) const {
    return std::any_of(queue.begin(), queue.end(),
                       [item](const auto& queued) { return queued.get() == item; });
}

void MainCharacter::setGimmicksVisible(bool visible) {
    for (engine::Node* gimmick : {backGimmick, frontGimmick}) {
        if (gimmick)
            gimmick->setVisible(visible);
    }
}

// ---- place and depth ------------------------------------------------------------------------

engine::Rect MainCharacter::getRect() const {
    const engine::Size size = body ? body->getContentSize() : engine::Size();
    const float width = size.width * kScale;
    const float height = size.height * kScale;
    // The area ends at the character's position and reaches down past the body's height by the
    // free band: a scaled body of 100 by 200 at (320, 500) gives x 270 to 370 and y 50 to 500.
    return engine::Rect(getPositionX() - width / 2, getPositionY() - height - kItemFreeBand, width,
                        height + kItemFreeBand);
}

void MainCharacter::updateZOrder() {
    // At height 400 the character gets 735 and the front gimmick 737, while an item at that height
    // gets 736 from Item::getZOrderForY and so lies between the two. Changing one of these
    // constants breaks that order.
    setLocalZOrder(static_cast<int>(1136 - getPositionY() - 1));
    if (frontGimmick)
        frontGimmick->setLocalZOrder(static_cast<int>(1136 - getPositionY() + 1));
}
