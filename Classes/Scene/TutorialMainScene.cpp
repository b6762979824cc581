/*
 * Runs the tutorial room as a two-level state machine: the phase stored in GameData picks the
 * lesson, and subStep picks the step inside it. startPhase zeroes the step, and setNextSubPhase
 * raises it and hands control to the operation method of the current phase. A step then either
 * runs straight on, waits for a popup to close, or waits for update to find the room list empty.
 * switchPhase chains the lessons, item to mood to talk, and the talk lesson ends by pointing the
 * player at the footer. Since the step lives in this object alone, a new scene replays the stored
 * phase from its first step.
 */
#include "Scene/TutorialMainScene.h"

#include <engine/Log.h>

#include "Data/MainSceneItemData.h"
#include "Element/AlbumPopupItem.h"
#include "Element/BaseNode.h"
#include "Element/IconArrow.h"
#include "Element/Item.h"
#include "Element/RoomFooter.h"
#include "Scene/SceneFactory.h"
#include "Scene/TutorialTalkScene.h"
#include "Utils/SoundManager.h"

// Sections: building and lifecycle; navigation and pointers; lessons.

namespace {

constexpr engine::Vec2 kLessonItemPlace{268, 452};
// Where the mood lesson's eight items fall, in a room of the scale below.
constexpr engine::Vec2 kMoodItemPlaces[] = {{200, 750}, {450, 450}, {300, 500}, {400, 600},
                                            {650, 500}, {700, 700}, {100, 400}, {850, 650}};
constexpr double kMoodItemScale = 0.67;
constexpr float kBigArrowScale = 1.5f;
constexpr int kZOrderBigArrow = 20;

GameData* game() {
    return GameData::getInstance();
}

}  // namespace

// ---- building and lifecycle ----

engine::Scene* TutorialMainScene::createScene() {
    return SceneFactory::wrap(create());
}

// The reset comes before the base class is built, so that the room starts from the cleared points
// and item list. The footer is touched only after the base init has succeeded.
bool TutorialMainScene::init() {
    setSceneType(kSceneTutorialMain);
    setPhaseStartStatus();
    if (!MainScene::init())
        return false;
    initUI();
    return true;
}

void TutorialMainScene::initUI() {
    if (RoomFooter* footer = getRoomFooter())
        footer->setTutorialMode(false);
}

// The lesson starts through the scheduler rather than inside this callback. Until then subStep is
// 0, which matches no waiting step in update.
void TutorialMainScene::onEnterTransitionDidFinish() {
    MainScene::onEnterTransitionDidFinish();
    started = true;
    scheduleOnce([this](float) { startPhase(); }, 0, kStartPhaseKey);
}

// Moves on the two steps that no popup closes: item step 4 and mood step 2. Each match leads on at
// once, so it fires a single time: from item step 4 the call reaches step 5, which switches the
// phase, and by the next frame the mood lesson stands at step 1.
void TutorialMainScene::update(float delta) {
    MainScene::update(delta);
    if (!started)
        return;
    const int phase = game()->getTutorialPhase();
    const bool waitsForAnEmptyRoom = (phase == GameData::kTutorialPhaseItem && subStep == 4) ||
                                     (phase == GameData::kTutorialPhaseMood && subStep == 2);
    if (waitsForAnEmptyRoom && roomIsEmpty())
        setNextSubPhase();
}

// ---- navigation and pointers ----

void TutorialMainScene::onMoveScene(long destination) {
    hideInfeed();
    engine::logDebug("[%s]", __PRETTY_FUNCTION__);
    switch (destination) {
        case kSceneMain:
        case kSceneAlbum:
            if (!SceneFactory::replaceRunningScene(SceneFactory::create(static_cast<kSceneType>(destination)),
                                                   kFadeSeconds)) {
                ENGINE_ASSERT_LOG();
                cancelMoveScene();
            }
            return;
        case kSceneSparvoChance:
            // Without its talk the quiz says why and is not built: the lesson waits on its music.
            if (!SceneFactory::replaceRunningScene(TutorialTalkScene::create(), kFadeSeconds)) {
                cancelMoveScene();
                SoundManager::getInstance()->playBackgroundMusic(kRoomMusic, true);
            }
            return;
        default:
            engine::logAssertion(__FILE__, "onMoveScene", 155);
            cancelMoveScene();
    }
}

// A listener's card fits in the item lesson alone, between its two messages.
void TutorialMainScene::showPopupListenerIfPossible() {
    // Taken by reference, so the pop below shortens the shared queue itself. Called at another
    // step, the method leaves the queue as it is, and the card stays pending.
    std::deque<ItemEntity>& pending = game()->pendingListenerItems;
    if (game()->getTutorialPhase() != GameData::kTutorialPhaseItem || subStep != 3 || pending.empty())
        return;
    showPopupListener(pending.front());
    pending.pop_front();
}

void TutorialMainScene::closePopupListener() {
    auto* card = dynamic_cast<AlbumPopupItem*>(getPopupListener());
    if (!card)
        return;
    // Cleared before the hide animation starts, so that a second call finds no card and cannot
    // move the lesson on twice.
    setPopupListener(nullptr);
    card->hide([this, card] {
        card->removeFromParent();
        setNextSubPhase();
    });
}

// Builds the arrow on first use and reuses it afterwards. Its place is worked out only at that
// moment, 100 right of the base rect's middle and 600 above its bottom edge.
void TutorialMainScene::showBigIconArrow() {
    if (!bigIconArrow) {
        bigIconArrow = IconArrow::create();
        if (!bigIconArrow)
            return;
        const engine::Rect& rect = getBaseNode()->getRect();
        bigIconArrow->setScale(kBigArrowScale);
        bigIconArrow->setPosition(rect.getMidX() + 100, rect.getMinY() + 600);
        getBaseNode()->addChild(bigIconArrow, getZorder(static_cast<kZOrder>(kZOrderBigArrow)));
    }
    bigIconArrow->show();
}

void TutorialMainScene::hideBigIconArrow() {
    if (bigIconArrow)
        bigIconArrow->hide();
}

// ---- lessons ----

void TutorialMainScene::setPhaseStartStatus() {
    if (game()->getTutorialPhase() != GameData::kTutorialPhaseItem)
        return;
    // A local copy: the zeroed counters count only once setPlayerInfo has stored them, which must
    // come before updatePlayerInfo.
    PlayerEntity player = game()->getPlayerInfo();
    player.carePoint = 0;
    player.totalCarePoint = 0;
    player.careCount = 0;
    player.totalCareCount = 0;
    game()->setPlayerInfo(player);
    MainSceneItemData::getInstance()->clearMainSceneItemList();
    game()->updatePlayerInfo();
    game()->updateAvailableItemEntityList();
}

void TutorialMainScene::startPhase() {
    subStep = 0;
    setNextSubPhase();
}

// The step is raised before the dispatch, so an operation method sees the number of the step it
// has to perform. Those methods may call back in here, which runs several steps within one call.
void TutorialMainScene::setNextSubPhase() {
    ++subStep;
    switch (game()->getTutorialPhase()) {
        case GameData::kTutorialPhaseItem:
            return operationItem();
        case GameData::kTutorialPhaseTalk:
            return operationTalk();
        case GameData::kTutorialPhaseMood:
            return operationMood();
        default:
            return;
    }
}

// The word is captured by value because the callback runs after this method has returned.
void TutorialMainScene::showMessageAfter(float delay, WordData::kWord word) {
    scheduleOnce([this, word](float) { showPopupTutorial(word, [this] { setNextSubPhase(); }); }, delay,
                 kPopupDelayKey);
}

void TutorialMainScene::operationItem() {
    switch (subStep) {
        case 1: {
            PlayerEntity player = game()->getPlayerInfo();
            player.stageId = 2;
            game()->setPlayerInfo(player);
            return showMessageAfter(1.0f, WordData::kWordTutorialItem);
        }
        case 2:
            if (!roomIsEmpty())
                return;
            // The tag is kept because step 4 needs it to find this same item again. Touch goes off
            // until then, so the item cannot be swiped away before the swipe message has been
            // read.
            firstItemTag = deployLessonItem(kLessonItemPlace, kLessonItemPlace.y);
            if (Item* item = roomItem(firstItemTag); item && item->getTouchArea())
                item->getTouchArea()->setTouchEnabled(false);
            return setNextSubPhase();
        case 3:
            return showMessageAfter(1.0f, WordData::kWordTutorialSwipe);
        case 4:
            // The player removes it; the update sees the room empty.
            if (Item* item = roomItem(firstItemTag)) {
                item->showSwipeIcon();
                if (item->getTouchArea())
                    item->getTouchArea()->setTouchEnabled(true);
            }
            return;
        case 5:
            for (Item* item : roomItems())
                item->hideSwipeIcon();
            return switchPhase(GameData::kTutorialPhaseMood);
        default:
            return;
    }
}

void TutorialMainScene::operationMood() {
    switch (subStep) {
        case 1:
            return showMessageAfter(1.0f, WordData::kWordTutorialMood);
        case 2:
            // The sub-step stays until the update sees the room empty.
            if (!roomIsEmpty())
                return;
            for (const engine::Vec2& place : kMoodItemPlaces) {
                // Scales the design place and lifts it by 50: (200, 750) lands at (134, 552.5).
                // The unscaled y is still what goes along for the draw order.
                const engine::Vec2 position(static_cast<float>(place.x * kMoodItemScale),
                                            static_cast<float>(50 + place.y * kMoodItemScale));
                deployLessonItem(position, place.y);
            }
            return;
        case 3:
            return switchPhase(GameData::kTutorialPhaseTalk);
        default:
            return;
    }
}

void TutorialMainScene::operationTalk() {
    switch (subStep) {
        case 1:
            // Items still in the room stop taking touches, leaving the footer as the thing to
            // press. The next step follows in the same call.
            for (Item* item : roomItems()) {
                if (item->getTouchArea())
                    item->getTouchArea()->setTouchEnabled(false);
            }
            return setNextSubPhase();
        case 2:
            return showMessageAfter(1.5f, WordData::kWordTutorialTalk);
        case 3:
            // The footer's talk button, through the quiz offer, opens the tutorial's quiz talk.
            if (IconArrow* arrow = getIconArrow())
                arrow->show();
            if (RoomFooter* footer = getRoomFooter())
                footer->setTutorialMode(true);
            return;
        default:
            return;
    }
}

// The phase has to be stored first, since both the reset and startPhase read it back from
// GameData.
void TutorialMainScene::switchPhase(GameData::kTutorialPhase next) {
    game()->setTutorialPhase(next);
    setPhaseStartStatus();
    recoverStatus();
    startPhase();
}

int TutorialMainScene::deployLessonItem(const engine::Vec2& position, float designY) {
    ItemEntity item;
    game()->getItemEntityById(kLessonItemId, item);
    const int tag = getUnUseItemTag();
    // A lower place gets a higher order and so is drawn in front: an item with design y 400 sits
    // 350 above one with 750.
    const int zOrder = static_cast<int>(getBaseNode()->getRect().getMaxY() - designY + 3);
    // The list entry and the node share one tag. The entry is what roomIsEmpty counts, so without
    // it the waiting steps would take the room for empty.
    MainSceneItemData::getInstance()->addMainSceneItem(
        {tag, item.type, 0, item.itemId, position.x, position.y, zOrder});
    deployItem(item, position, zOrder, tag, 0);
    return tag;
}

// Null when no child has the tag or the child is not an Item, so callers check the result.
Item* TutorialMainScene::roomItem(int tag) const {
    return dynamic_cast<Item*>(getRoomCsb()->getChildByTag(tag));
}

// Returns a separate list of pointers, which stays valid to loop over even if the room's children
// change order; children of other types are left out.
std::vector<Item*> TutorialMainScene::roomItems() const {
    std::vector<Item*> items;
    for (engine::Node* child : getRoomCsb()->getChildren()) {
        if (auto* item = dynamic_cast<Item*>(child))
            items.push_back(item);
    }
    return items;
}

// Asks the stored item list, not the nodes that roomItems walks.
bool TutorialMainScene::roomIsEmpty() {
    return MainSceneItemData::getInstance()->getMainSceneItemNum() == 0;
}
