/*
 * Runs the playable room: it builds the scene from its layout file, places items, pays for removed
 * ones, and leads on to the quiz, the album or the story. The game state lives in GameData and
 * MainSceneItemData, so a room built later can pick up where this one stopped. One-second timers
 * poll that state: a requested fever starts on the next tick, and a waiting listener card opens
 * once isCalm finds nothing else in the way. Offers hand in callbacks that run after a video or a
 * tap and end in a scene change, a refill or a fever request. Scene changes pass through
 * onMoveScene, where a failed replacement cancels the move. Popups and nodes that could not be
 * created stay null, so most steps test for them first.
 */
#include "Scene/MainScene.h"

#include <engine/CSLoader.h>
#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/Sprite.h>
#include <engine/UrlOpener.h>

#include <algorithm>
#include <cstdio>

#include "Data/GameData.h"
#include "Data/ItemReward.h"
#include "Data/MainSceneItemData.h"
#include "Element/AlbumPopupItem.h"
#include "Element/BaseNode.h"
#include "Element/IconArrow.h"
#include "Element/Item.h"
#include "Element/MainCharacter.h"
#include "Element/PointLabel.h"
#include "Element/PopupChallengeEventSparvoChance.h"
#include "Element/PopupChallengeEventSparvoChanceByWatchCM.h"
#include "Element/PopupChallengeSparvoChance.h"
#include "Element/PopupShare.h"
#include "Element/PopupSuggestWatchCM.h"
#include "Element/PopupTutorial.h"
#include "Element/PopupWatchCM.h"
#include "Element/RoomFooter.h"
#include "Element/RoomPointGauge.h"
#include "Element/Talk/TalkCurtain.h"
#include "Scene/SceneFactory.h"
#include "Utils/AdNativeBridge.h"
#include "Utils/BKPopupCrosslane.h"
#include "Utils/RandomUtil.h"
#include "Utils/SoundManager.h"
#include "Utils/TimeUtil.h"
#include "Utils/Util.h"

// Sections: construction and building; lifecycle and timers; navigation; items and their reward;
// the fever; offers, dialogs and advertisements; curtains.

using engine::Director;
using engine::Vec2;

namespace {

// The listener card's tag under the base node.
constexpr int kPopupListenerTag = 5;

// The fever's end, the recovery countdown and the in-feed interval are measured with this one
// clock, so their values can be compared and subtracted.
long now() {
    return BKUtils::TimeUtil::getNow();
}

}  // namespace

// ---- construction and building ----

engine::Scene* MainScene::createScene() {
    return SceneFactory::wrap(create());
}

MainScene::MainScene()
    : gameData(GameData::getInstance()),
      soundManager(SoundManager::getInstance()),
      itemData(MainSceneItemData::getInstance()) {
    setSceneType(kSceneMain);
}

MainScene::~MainScene() {
    // The review callback holds a plain pointer to this scene, so it has to be withdrawn before
    // the scene is gone; an answer could otherwise arrive at a deleted object.
    NativeExt::CommonNativeBridge::clearReviewCallback(reviewTicket);
}

void MainScene::setRoomPointGauge(RoomPointGauge* gauge) {
    roomPointGauge = gauge;
}

// The order matters: initUI creates the room node, the character and the drop area that
// deployAllItem works with, and the gauge that recoverStatus fills.
bool MainScene::init() {
    if (!SceneKell::init())
        return false;
    initUI();
    // False places the saved items as well as the waiting ones, since a new room has no item nodes
    // yet. The later calls pass true, so items already standing here are not built twice.
    deployAllItem(false);
    recoverStatus();
    gameData->setScreen("main_screen");
    return true;
}

void MainScene::initUI() {
    BaseNode* base = getBaseNode();
    roomCsb = engine::CSLoader::createNode(kRoomCsb);
    if (!roomCsb)
        roomCsb = engine::Node::create();  // the loader has said why; the room stays empty
    roomCsb->setName(kRoomCsb);
    base->addChild(roomCsb);

    const engine::Rect box = base->getBoundingBox();
    if (MainCharacter* character = MainCharacter::create()) {
        character->setAnchorPoint(Vec2(0, 1));
        character->setPosition(box.getMidX(), box.getMaxY() - 450);
        roomCsb->addChild(character, getZorder(kZOrderChara));
        character->initialize(gameData->getCharaInfo());
        // Read after initialize has set the character up. drawItemPlace uses this rectangle to
        // keep new items off the character.
        charaRect = character->getRect();
        setMainCharacter(character);
    }
    // Has to be set before init deploys the items, because new ones draw their place from this
    // area.
    setItemAddRect(false);
    setRoomPointGauge(RoomPointGauge::create(roomCsb->getChildByName("csb_header")));

    initBtn();
    initRoomFooter();
    initRoomFever();
    initBtnShare();
    initIconArrow();
    initBG();
    // These buttons come with the layout file, so their depth is raised here to the one used for
    // buttons; a name the layout lacks is skipped.
    for (const char* name : {"btn_bard", "btn_album", "btn_camera", "btn_camera_02"}) {
        if (engine::Node* button = roomCsb->getChildByName(name))
            button->setLocalZOrder(getZorder(kZOrderButton));
    }
}

// Adds the popup to the room at popup depth and returns it, or null when it could not be created.
// The callers store that null, and the code that opens an offer tests for it.
template <class Popup>
Popup* MainScene::addPopup() {
    Popup* popup = Popup::create();
    if (popup)
        roomCsb->addChild(popup, getZorder(kZOrderPopup));
    return popup;
}

void MainScene::initRoomFooter() {
    engine::Node* bird = roomCsb->getChildByName("btn_bard");
    BKUtils::Util::doAction(kBirdCsb, "waito", bird, nullptr, true);
    addBtnDefaultInfo(kButtonBird, bird, "//bard");
    registerBtnFuncEnded(
        kButtonBird, [this](engine::Ref* sender, TouchEventType type) { onPressedButtonBird(sender, type); });
    addBtnDefaultInfo(kButtonAlbum, roomCsb, "//btn_album");
    registerBtnFuncEnded(kButtonAlbum, [this](engine::Ref* sender, TouchEventType type) {
        onPressedButtonAlbum(sender, type);
    });
    initBirdBtnVisible();

    // The popups come before the footer because the footer is given popupChallenge further down.
    popupChallenge = addPopup<PopupChallengeSparvoChance>();
    popupShare = addPopup<PopupShare>();
    popupChallengeEvent = addPopup<PopupChallengeEventSparvoChance>();
    popupChallengeEventByWatchCM = addPopup<PopupChallengeEventSparvoChanceByWatchCM>();
    popupWatchCM = addPopup<PopupWatchCM>();
    popupSuggestWatchCM = addPopup<PopupSuggestWatchCM>();

    RoomFooter* footer = RoomFooter::create();
    engine::Node* holder = roomCsb->getChildByName("csb_fudda");
    footer->initialize(holder);
    const int talks = gameData->getTalkRemainCount();
    footer->setTalkCount(talks);
    footer->setPopupChallengeSparvoChance(popupChallenge);
    // The footer reports the press, and the scene decides what it means: the quiz offer opens, and
    // its challenge callback starts the move to the quiz.
    footer->setOnPressedButtonChallengeSparvoChance([this] {
        if (popupChallenge)
            popupChallenge->show(nullptr, [this] { moveToSparvoChanceScene(); });
    });
    // The opening animation depends on the chances left: with 2 talks the footer plays "in", with
    // 0 it plays "in_02".
    BKUtils::Util::doAction(kFooterCsb, talks > 0 ? "in" : "in_02", holder, nullptr, false);
    // The footer node joins the base node, while the parts it drives stay below the room's
    // "csb_fudda" node handed to initialize.
    getBaseNode()->addChild(footer);
    setRoomFooter(footer);
}

void MainScene::initRoomFever() {
    setChildVisible("kirakira04", false);
}

void MainScene::initBtnShare() {
    addBtnDefaultInfo(kButtonShare, roomCsb, "//btn_camera");
    registerBtnFuncEnded(kButtonShare, [this](engine::Ref* sender, TouchEventType type) {
        onPressedButtonShare(sender, type);
    });
    // This first setting does not look at the tutorial. recoverStatus, at the end of init, applies
    // the full rule of setShareNoticeVisible.
    setChildVisible("btn_camera_02", gameData->getDailyShareFlg() && !gameData->isFever);
}

void MainScene::initIconArrow() {
    IconArrow* arrow = IconArrow::create();
    if (!arrow)
        return;
    const engine::Rect box = getBaseNode()->getBoundingBox();
    arrow->setPosition(box.getMidX() + 100.5f, box.getMinY() + 241.2f);
    // The hand's art points up; turned over about that corner, it points down onto the footer's talk
    // button.
    arrow->setScale(-1, -1);
    roomCsb->addChild(arrow, getZorder(kZOrderArrow));
    setIconArrow(arrow);
}

void MainScene::initBG() {
    auto* background = roomCsb->getChildByName<engine::Sprite*>("BG_maingame_3");
    setBGSprite(background);
    const std::string& image = gameData->getCharaInfo().image_talkBG;
    // An empty name keeps the picture the scene file gives.
    if (background && !image.empty())
        background->setTexture(image);
}

// A name that the layout lacks is passed over silently, so callers need not know which children a
// room has.
void MainScene::setChildVisible(const char* name, bool visible) const {
    if (engine::Node* child = roomCsb->getChildByName(name))
        child->setVisible(visible);
}

// ---- lifecycle and timers ----

void MainScene::onEnter() {
    SceneKell::onEnter();
    // Starts the per-frame update, which watches for the stage at which the story may begin.
    scheduleUpdate();
    // After a return to the foreground the available items are refreshed first, then the entries
    // still waiting for a place are deployed, and last the gauge and the share notice are redrawn.
    setResumeHook([this] {
        gameData->updateAvailableItemEntityList();
        deployAllItem(true);
        recoverStatus();
    });
    setItemAppearedHook([this] { deployAllItem(true); });
    // Polling once a second is what turns feverRequested into a running fever, so a request made
    // by a video callback takes effect up to about a second later.
    schedule(&MainScene::feverTimer, 1.0f);
    schedule(&MainScene::updateTimer, 1.0f);

    // The flag is cleared before the curtain starts, so one return plays it once. The
    // advertisements wait for the curtain's last frame, and the in-feed one is left out when a
    // fever is about to start, since startFever would hide it again.
    if (gameData->returnWithCurtain) {
        gameData->returnWithCurtain = false;
        whiteOutCurtain([this] {
            getBaseNode()->removeChildByTag(kCurtainTag);
            setTalkCurtain(nullptr);
            // The curtain's screen-sized picture goes with it.
            releaseUnusedPicturesSoon();
            showInterstitialAd();
            if (!gameData->feverRequested)
                showInfeedAd();
        });
    } else if (!gameData->feverRequested) {
        showInfeedAd();
    }
    // Fills the countdown at once; updateTimer would do so only after its first second.
    if (roomFooter)
        roomFooter->setCountDown(gameData->getTalkCountRecoverTimeLeft(now()));
    if (gameData->isTutorialFinish())
        BKPopupCrosslane::showIfNeeded();
    // Music that is already playing is left alone, so it does not start over when the room is
    // entered.
    if (gameData->currentBgmFile != kRoomMusic)
        soundManager->playBackgroundMusic(kRoomMusic, true);
    showSuggestCMPop();
    showPopupReviewIfPossible();
}

void MainScene::onEnterTransitionDidFinish() {
    SceneKell::onEnterTransitionDidFinish();
    // Until this is set, moveToStoryScene returns at once, so a room that is still fading in does
    // not start leaving.
    transitionDone = true;
    gameData->firstMainSceneEntry = false;
}

void MainScene::onExit() {
    // Items whose removal animation is still running have been paid for already. Dropping them
    // from the saved list here keeps them from coming back in the next room and being paid twice.
    removeUnUseItem();
    unschedule(&MainScene::feverTimer);
    unschedule(&MainScene::feverItemTimer);
    // A fever does not outlive its room. The banner's callback checks isRunning for the same
    // reason, as it may arrive after this point.
    gameData->isFever = false;
    feverEndsAt = 0;
    SceneKell::onExit();
}

void MainScene::update(float) {
    // Asks on every frame once the stage is reached; the guards in moveToStoryScene turn the
    // repeated calls into no-ops until the move is possible and again once it is under way.
    if (gameData->getPlayerInfo().stageId >= 3)
        moveToStoryScene();
}

void MainScene::updateTimer(float) {
    // The talk count, share notice and countdown are read afresh on each tick, so changes made
    // elsewhere in GameData show within a second.
    setTalkCountViews();
    setShareNoticeVisible();
    if (roomFooter)
        roomFooter->setCountDown(gameData->getTalkCountRecoverTimeLeft(now()));
    showPopupListenerIfPossible();
}

void MainScene::setTalkCountViews() {
    // The footer and the event quiz offer are given the same reading, so they cannot show
    // different counts after one refresh.
    const int talks = gameData->getTalkRemainCount();
    if (roomFooter)
        roomFooter->setTalkCount(talks);
    if (popupChallengeEvent)
        popupChallengeEvent->setTalkCount(talks);
}

void MainScene::setShareNoticeVisible() {
    // The notice needs all three: today's share flag, a finished tutorial and no fever. endFever
    // relies on this by clearing isFever before it calls here.
    setChildVisible("btn_camera_02",
                    gameData->getDailyShareFlg() && gameData->isTutorialFinish() && !gameData->isFever);
}

void MainScene::feverTimer(float) {
    if (!gameData->feverRequested)
        return;
    // The request is used up before the fever starts, so the next tick does not start a second
    // one. From here until the banner ends, isFever is true while feverEndsAt is still 0, a state
    // getFeverSecondsLeft handles.
    gameData->feverRequested = 0;
    gameData->isFever = true;
    startFever();
}

void MainScene::recoverStatus() {
    engine::logDebug("recoverStatus");
    // initView draws the value at once instead of tweening, which suits a room just built or just
    // resumed.
    if (roomPointGauge)
        roomPointGauge->initView(gameData->getPointGuagePercent());
    setShareNoticeVisible();
}

// ---- navigation ----

void MainScene::moveToStoryScene() {
    // update calls this frame after frame, so these tests also keep a second blocker and a second
    // move from being added.
    if (!transitionDone || isMoving() || gameData->gameCleared)
        return;
    if (!gameData->canNextStage())
        return;
    if (mainCharacter)
        mainCharacter->stopGimmickAction();
    // Nothing in the room takes a touch while the story comes.
    auto* blocker = engine::Layout::create();
    // Ten times the window in both directions, centred on the base node, leaves no edge uncovered:
    // a window 640 wide gives a blocker 6400 wide.
    const engine::Size window = Director::getInstance()->getWinSize();
    blocker->setContentSize(engine::Size(window.width * 10, window.height * 10));
    blocker->setAnchorPoint(Vec2(0.5f, 0.5f));
    blocker->setPosition(getBaseNode()->getPosMid());
    blocker->setTouchEnabled(true);
    blocker->setSwallowTouches(true);
    getBaseNode()->addChild(blocker, getZorder(kZOrderPopup));
    moveScene(kSceneStory);
}

void MainScene::moveToSparvoChanceScene() {
    if (isMoving())
        return;
    // Voice and music start ahead of the scene change. If no quiz can be built, onMoveScene puts
    // the room's music back.
    soundManager->playVoice(kQuizVoice);
    soundManager->fadeInBackgroundMusic(kQuizMusic, true, 0.0f, getBGMVolume());
    moveScene(kSceneSparvoChance);
}

void MainScene::onMoveScene(long destination) {
    // Handles the three destinations this scene passes to moveScene. A failed quiz is an expected
    // result, while a failed album or story is logged as an assertion.
    switch (destination) {
        case kSceneSparvoChance:
            // A draw that finds no talk is an ordinary outcome: the quiz says so and is not built,
            // and the room stays as it was, with its chances, back on its own music.
            if (!replaceWith(kSceneSparvoChance, 0.25f))
                soundManager->playBackgroundMusic(kRoomMusic, true);
            return;
        case kSceneAlbum:
            if (!replaceWith(kSceneAlbum, 0.25f))
                ENGINE_ASSERT_LOG();
            return;
        case kSceneStory:
            // The curtain has covered the screen by the time the scene is replaced, so no fade is
            // needed. The album's curtain runs earlier, in its button handler, before moveScene is
            // called.
            return whiteInCurtain([this] {
                if (!replaceWith(kSceneStory, 0))
                    ENGINE_ASSERT_LOG();
            });
        default:
            // An unknown destination is logged and the move is cancelled, so the room does not
            // stay in a move that nothing will finish.
            engine::logAssertion(__FILE__, "onMoveScene", 318);
            cancelMoveScene();
    }
}

// Returns true when the new scene was accepted. Otherwise the move is cancelled here and the
// caller decides whether the failure deserves a log line or just a change of music.
bool MainScene::replaceWith(kSceneType type, float fadeSeconds) {
    if (SceneFactory::replaceRunningScene(SceneFactory::create(type), fadeSeconds))
        return true;
    cancelMoveScene();
    return false;
}

void MainScene::onPressedButtonAlbum(engine::Ref*, TouchEventType) {
    // The curtain covers first and the move starts in its callback; without a curtain
    // whiteInCurtain runs the callback straight away.
    whiteInCurtain([this] { moveScene(kSceneAlbum); });
}

// ---- items and their reward ----

void MainScene::setItemAddRect(bool fever) {
    // The area is 384 wide, from x 128 to 512, and 233 high. It lies 380 above the lower edge,
    // thus from 380 to 613, and during a fever 200 above it, from 200 to 433.
    const engine::Rect box = getBaseNode()->getBoundingBox();
    itemAddRect = engine::Rect(128, box.getMinY() + (fever ? 200 : 380), 384, 233);
}

// Turns list entries into nodes. A tag of -1 marks an entry that has no place yet; any other tag
// is a saved item with its position, which onlyNew skips.
void MainScene::deployAllItem(bool onlyNew) {
    const int charaId = gameData->getPlayerInfo().charaId;
    for (const MainSceneItemDTO& entry : itemData->getMainSceneItemList()) {
        if (onlyNew && entry.tag != -1)
            continue;
        ItemEntity item;
        gameData->getItemEntityById(entry.itemId, item);
        // A failed spawn (-1) or an item gone from the master data shows nothing; a saved one would
        // hold a place of the room that no tap can free.
        if (item.itemId <= 0) {
            if (entry.tag != -1) {
                engine::logInfo("deployAllItem: item %d is not in the master data; its place %d is dropped",
                                entry.itemId, entry.tag);
                itemData->removeMainSceneItem(entry.tag);
            }
            continue;
        }
        // Items of an earlier character come back as the current character's item.
        if (!GameData::isListenerItem(item) && item.itemId != charaId) {
            // Cleared before the second lookup so that nothing of the earlier item remains if the
            // character's item is not found. The item keeps the saved position: with character 4,
            // a saved item 2 reappears as item 4 in the same spot.
            item = ItemEntity();
            gameData->getItemEntityById(charaId, item);
        }
        if (item.itemId > 0)
            deployItem(item, Vec2(entry.x, entry.y), entry.ZOrder, entry.tag, entry.rId);
    }
    // deployItem has recorded the placed newcomers under tags of their own. Their waiting entries
    // must go, or the next call would deploy them again.
    itemData->removeMainSceneItem(-1);
}

Vec2 MainScene::drawItemPlace() const {
    // Starting from the character's own centre makes the condition true at first, so at least one
    // place is drawn.
    Vec2 place(charaRect.getMidX(), charaRect.getMidY());
    for (int draws = 0; charaRect.containsPoint(place); ++draws) {
        // The limit keeps the loop finite when the character covers the drop area. With a limit of
        // 3, places are drawn at counts 0, 1 and 2; at 3 the last one is kept even though it
        // overlaps.
        if (draws == kMaxPlacementDraws) {
            engine::logInfo(
                "deployItem: no place outside the character after %d draws; the item stays at "
                "%.1f, %.1f",
                kMaxPlacementDraws, place.x, place.y);
            break;
        }
        place = BKUtils::RandomUtil::lrandPointIn(itemAddRect);
        engine::logDebug("_itemAddRectX: %f, %f", itemAddRect.getMinX(), itemAddRect.getMaxX());
        engine::logDebug("_itemAddRectY: %f, %f", itemAddRect.getMinY(), itemAddRect.getMaxY());
    }
    return place;
}

// Places one item. A tag of -1 means a new one: the position and depth passed in are ignored, a
// place is drawn, the depth follows from its y, and a free tag is taken. Any other tag restores a
// saved item exactly as given.
void MainScene::deployItem(const ItemEntity& item, const Vec2& position, int zOrder, int tag, int rId) {
    engine::logDebug("deployItem");
    char name[32];
    std::snprintf(name, sizeof name, "garbage_%d", ++garbageCounter);
    const bool placeNew = tag == -1;
    Vec2 place = position;
    int z = zOrder;
    int itemTag = tag;
    if (placeNew) {
        place = drawItemPlace();
        z = Item::getZOrderForY(place.y);
        itemTag = getUnUseItemTag();
    }
    // The drop area is passed as a function, so the item reads the area valid at that moment; a
    // fever moves it while items are standing in the room.
    Item* node = Item::create(
        item, name, place, mainCharacter, roomCsb, [this] { return itemAddRect; }, rId);
    // Without its scene file the item is not placed, and a new one gets no list entry either.
    if (!node)
        return;
    // Recorded only after the node exists, with the drawn place and tag, so that a later room can
    // restore the item and getUnUseItemTag sees the tag as taken.
    if (placeNew)
        itemData->addMainSceneItem({itemTag, item.type, rId, item.itemId, place.x, place.y, z});
    roomCsb->addChild(node, z, itemTag);
    // Other types are placed without the removal callbacks below; they are the ones
    // setSpecialItemVisible hides during a fever.
    if (item.type != MainSceneItemData::kTypeItem)
        return;
    // Removal comes in two steps: this callback pays the reward, and the finished callback below
    // frees the node and its tag once the animation is over.
    node->setRemovedCallback([this](const ItemEntity& removed, int removedTag, int routeId, bool leftHalf) {
        onRemoveNormalItem(removed, removedTag, routeId, leftHalf);
    });
    node->setRemoveFinishedCallback(
        [this](int removedTag) { onCompleteNormalItemRemoveAnimation(removedTag); });
}

// Returns the lowest tag that the item list does not hold: if the first two are taken, the third
// is returned. With every tag taken it logs an assertion and returns the number just past the
// range.
int MainScene::getUnUseItemTag() const {
    for (int tag = kFirstItemTag; tag < kFirstItemTag + kItemTagCount; ++tag) {
        if (!itemData->hasMainSceneItem(tag))
            return tag;
    }
    engine::logAssertion(__FILE__, "getUnUseItemTag", 1058);
    return kFirstItemTag + kItemTagCount;
}

void MainScene::onRemoveNormalItem(const ItemEntity& item, int tag, int, bool) {
    // The reward is granted first, since the label shows the points it returns and the gauge is
    // read afterwards.
    const int64_t points = ItemReward::grant(item);
    // The node is still in the room while its removal animation plays, so its position can be used
    // for the label.
    if (auto* node = dynamic_cast<Item*>(roomCsb->getChildByTag(tag))) {
        if (engine::Node* label = PointLabel::create(points, node->getPos()))
            roomCsb->addChild(label, getZorder(kZOrderPopup));
    }
    if (roomPointGauge)
        roomPointGauge->updateView(gameData->getPointGuagePercent());
    // The counter stands on the left so that it advances with each removed item, even when a stage
    // change is due and the advertisement is held back.
    if (gameData->increaseInterstitialItemCount() && !gameData->canNextStage())
        showInterstitialAd();
    // Remembered until the animation finishes; removeUnUseItem clears whatever is left when the
    // room is exited first.
    removedTags.insert(tag);

    // An ordinary item ends here with a possible in-feed suggestion. A listener's item goes on to
    // offer its own quiz.
    if (!GameData::isListenerItem(item))
        return suggestInfeedIfPossible();
    if (mainCharacter)
        mainCharacter->stopGimmickAction();
    hideInfeed();
    offerEventQuiz(item);
}

void MainScene::offerEventQuiz(const ItemEntity& item) {
    // An open listener card goes back to the queue first, so that the offer does not share the
    // screen with it.
    withdrawPopupListener();
    // Copied into a string of its own, because the callbacks run later, when the item passed by
    // reference may no longer exist.
    const std::string route = item.event_sparvo_chance_route_id;
    // With a talk left the quiz is offered directly; with none, the offer goes through a video,
    // and the quiz follows only if that video was rewarded.
    if (gameData->getTalkRemainCount() >= 1) {
        if (popupChallengeEvent)
            popupChallengeEvent->show(
                item, [this] { showInfeedAd(); }, [this, route] { enterEventQuiz(route); });
        return;
    }
    if (!popupChallengeEventByWatchCM)
        return;
    popupChallengeEventByWatchCM->show(
        item, [this] { showInfeedAd(); },
        [this, route] {
            showVideo([this, route] {
                if (!takeVideoReward())
                    return;
                setTalkCountViews();
                enterEventQuiz(route);
            });
        });
}

void MainScene::enterEventQuiz(const std::string& routeId) {
    // The route is stored in GameData before the move because this scene, with its members, is
    // replaced by the quiz.
    gameData->isEventChance = true;
    gameData->eventChanceRouteId = routeId;
    moveToSparvoChanceScene();
}

void MainScene::onCompleteNormalItemRemoveAnimation(int tag) {
    roomCsb->removeChildByTag(tag);
    itemData->removeMainSceneItem(tag);
    // The tag is free again: the next item placed may take it, and leaving must not delete that one.
    removedTags.erase(tag);
}

void MainScene::removeUnUseItem() {
    // The tags are cleared after the loop rather than erased inside it, which would invalidate the
    // iteration.
    for (int tag : removedTags) {
        roomCsb->removeChildByTag(tag);
        itemData->removeMainSceneItem(tag);
    }
    removedTags.clear();
}

void MainScene::setSpecialItemVisible(bool visible) {
    for (const MainSceneItemDTO& entry : itemData->getMainSceneItemList()) {
        if (entry.type == MainSceneItemData::kTypeItem)
            continue;
        if (engine::Node* node = roomCsb->getChildByTag(entry.tag))
            node->setVisible(visible);
    }
}

// ---- the fever ----

void MainScene::startFever() {
    hideInfeed();
    setSpecialItemVisible(false);
    // Moves the drop area before the first fever item falls. endFever moves it back.
    setItemAddRect(true);
    if (roomFooter)
        roomFooter->setFeverMode(true);
    if (roomPointGauge)
        roomPointGauge->setFeverMode(true);
    for (const char* name : {"btn_bard", "btn_album", "btn_camera", "btn_camera_02"})
        setChildVisible(name, false);
    soundManager->playBackgroundMusic(kFeverMusic, true);
    scheduleOnce([this](float) { soundManager->playVoice(kFeverVoice); }, 0.2f, "feverVoice");
    setChildVisible("kirakira04", true);

    engine::Node* banner = engine::CSLoader::createNode(kFeverCsb);
    if (!banner)
        banner = engine::Node::create();  // the loader has said why; the fever still runs
    getBaseNode()->addChild(banner);
    // The callback holds references to both the banner and the room, so they outlive a scene
    // change that happens while the banner plays.
    engine::RefPtr<engine::Node> shown(banner);
    engine::RefPtr<MainScene> self(this);
    auto begin = [self, shown] {
        shown->removeFromParent();
        // A room left while the banner played has ended its fever already.
        if (!self->isRunning())
            return;
        const SettingEntity& setting = self->gameData->getSettingInfo();
        // The regular supply of items pauses while feverItemTimer supplies them; endFever resumes
        // it.
        self->gameData->pauseAddNextItem();
        self->schedule(&MainScene::feverItemTimer, setting.fever_itemInterval);
        // The clock starts after the banner, so the banner does not shorten the fever. With a
        // fever_time of 30 and a clock at 1000 it ends at 1030, and at 1012 there are 18 seconds
        // left.
        self->feverEndsAt = now() + setting.fever_time;
        // The timer takes a plain pointer: a counted reference stored in the scene's own timer
        // would keep the scene alive through itself.
        self->scheduleOnce([room = self.get()](float) { room->endFever(); },
                           static_cast<float>(setting.fever_time), kFeverEndKey);
    };
    // When the animation cannot start, its callback will not come, so the fever begins at once.
    if (!BKUtils::Util::doAction(kFeverCsb, "in_01", banner, begin, false))
        begin();
}

long MainScene::getFeverSecondsLeft() const {
    if (!gameData->isFever)
        return 0;
    // While the banner plays, the whole fever is still to come.
    if (!feverEndsAt)
        return gameData->getSettingInfo().fever_time;
    // Held at 0, since the timer that ends the fever may fire slightly after the computed second.
    return std::max(0L, feverEndsAt - now());
}

void MainScene::feverItemTimer(float) {
    // When no more items may be added this tick is skipped, not saved up for later.
    if (!gameData->canAddMainSceneItem())
        return;
    ItemEntity item;
    gameData->getNextItemEntity(gameData->getAvailableItemEntityList(false), item);
    // The tag of -1 makes deployItem draw a place, so the zero position and depth are mere
    // fillers.
    if (item.itemId > 0)
        deployItem(item, Vec2(0, 0), 0, -1, 0);
}

void MainScene::endFever() {
    // Cleared before the views are restored, because setShareNoticeVisible reads it further down.
    gameData->isFever = false;
    feverEndsAt = 0;
    soundManager->playBackgroundMusic(kRoomMusic, true);
    setSpecialItemVisible(true);
    unschedule(&MainScene::feverItemTimer);
    gameData->resumeAddNextItem();
    setItemAddRect(false);
    if (roomFooter)
        roomFooter->setFeverMode(false);
    if (roomPointGauge)
        roomPointGauge->setFeverMode(false);
    setChildVisible("kirakira04", false);
    // The bird and the share notice return through their own rules, not simply as visible, since
    // the fever may have changed nothing or everything they depend on. The album and camera
    // buttons have no such condition.
    initBirdBtnVisible();
    setChildVisible("btn_album", true);
    setChildVisible("btn_camera", true);
    setShareNoticeVisible();
    showInfeedAd();
    showFeverInterstitialAd();
    showPopupReviewIfPossible();
}

// ---- offers, dialogs and advertisements ----

void MainScene::initBirdBtnVisible() {
    // Needs at least one talk already counted for the player and a video left today; with the last
    // video used, the bird disappears.
    setChildVisible("btn_bard", gameData->getPlayerInfo().talkCount >= 1 && gameData->getTvRemainCount() > 0);
}

// Reads the video's result and resets it, so a reward is used once: a second call without another
// video returns false. The mark for an unrewarded finish is cleared in both cases.
bool MainScene::takeVideoReward() {
    const bool rewarded = gameData->videoRewarded;
    gameData->isVideoFinishedWithoutReward = false;
    if (rewarded) {
        gameData->videoRewarded = false;
        gameData->videoRewardedInQuiz = false;
    }
    return rewarded;
}

void MainScene::onPressedButtonBird(engine::Ref*, TouchEventType) {
    if (!popupWatchCM)
        return;
    // Set before opening so that the popup shows the current number, and again after the reward,
    // which may have changed it.
    popupWatchCM->setRemainCount(gameData->getTvRemainCount());
    popupWatchCM->show(nullptr, [this] {
        showInfeedAd();
        showVideo([this] {
            // Without a reward the offer simply stays open, and the player can try again or close
            // it.
            if (!takeVideoReward())
                return;
            setTalkCountViews();
            initBirdBtnVisible();
            popupWatchCM->setRemainCount(gameData->getTvRemainCount());
            NativeExt::CommonNativeBridge::showMsgBox(kVideoRefilledMessage, {});
            popupWatchCM->hide();
        });
    });
}

void MainScene::showSuggestCMPop() {
    // The condition is worked out before the flag is reset. The flag is used up even when no offer
    // is made, so a suppressed offer does not turn up on a later visit.
    const bool offer = gameData->offerSpeedUpVideo && !gameData->feverRequested && !gameData->gameCleared;
    gameData->offerSpeedUpVideo = 0;
    if (!offer || !popupSuggestWatchCM)
        return;
    popupSuggestWatchCM->setTitle("ストーリー解放おめでとう！");
    popupSuggestWatchCM->setContent("今なら動画視聴でスピードアップ！");
    popupSuggestWatchCM->setYesBtnTxt("視聴する");
    popupSuggestWatchCM->show(nullptr, [this] {
        showInfeedAd();
        // Set just before the video so that it is not counted against the day's videos.
        gameData->videoSkipsTvCount = true;
        showVideo([this] {
            if (!takeVideoReward()) {
                // Only a rewarded video clears it; the next video would use no chance otherwise.
                gameData->videoSkipsTvCount = false;
                return;
            }
            popupSuggestWatchCM->hide();
            // Nothing starts here directly; feverTimer picks the request up on its next tick,
            // after the popup has begun to close.
            gameData->feverRequested = 1;
        });
    });
}

void MainScene::showPopupReviewIfPossible() {
    if (!gameData->canReview())
        return;
    hideInfeed();
    // Both occasions are cleared before the dialog opens, so the same one does not lead to a
    // second request.
    gameData->afterStageUp = false;
    gameData->afterStoryPart = false;
    WordData* words = WordData::getInstance();
    const std::string message = words->getWord(WordData::kWordReviewMessage);
    // The word numbers do not follow the argument order: the first text is button 2's word and the
    // second is button 1's. The strings are kept in locals so that their c_str pointers stay valid
    // during the call.
    const std::string first = words->getWord(WordData::kWordReviewButton2);
    const std::string second = words->getWord(WordData::kWordReviewButton1);
    const std::string third = words->getWord(WordData::kWordReviewButton3);
    // A dialog asked for earlier loses its callback first; its ticket is about to be overwritten
    // and could not be withdrawn afterwards.
    NativeExt::CommonNativeBridge::clearReviewCallback(reviewTicket);
    reviewTicket = NativeExt::CommonNativeBridge::showReview([this](int answer) { onReviewAnswer(answer); },
                                                             "", message.c_str(), first.c_str(),
                                                             second.c_str(), third.c_str());
}

void MainScene::onReviewAnswer(int answer) {
    // A ticket of 0 means that no dialog is open, which lets isCalm allow listener cards again.
    // Answer 0 leaves the review status as it was, 1 also opens the store page, and other answers
    // just record the review.
    reviewTicket = 0;
    if (answer == 0)
        return;
    gameData->setReviewStatus(GameData::kReviewStatusReviewed);
    if (answer == 1)
        engine::UrlOpener::open(WordData::getInstance()->getWord(WordData::kWordReviewStoreUrl));
}

void MainScene::suggestInfeedIfPossible() {
    if (!gameData->isTutorialFinish())
        return;
    // The interval applies only while items are in the room. With an interval of 60 and the last
    // display at 1000, a call at 1040 returns early if one item is left but goes on if the room is
    // empty.
    if (itemData->getMainSceneItemNum() >= 1 &&
        now() < gameData->getLastInfeedDisplayedAt() + gameData->getSettingInfo().infeed_interval)
        return;
    schedule(&MainScene::suggestInfeed, 0, 0,
             static_cast<float>(gameData->getSettingInfo().infeed_wait_time));
}

void MainScene::suggestInfeed(float) {
    if (mainCharacter)
        mainCharacter->showCharaTweetBalloon(WordData::getInstance()->getWord(WordData::kWordInfeedLine));
    // Recorded when the line is due, not when it was scheduled, so the interval counts from the
    // display.
    gameData->setLastInfeedDisplayedAt(now());
}

void MainScene::showInfeedAd() {
    NativeExt::AdNativeBridge::showImobileNative();
}

void MainScene::hideInfeed() {
    NativeExt::AdNativeBridge::hideImobileNative();
}

void MainScene::onPressedButtonShare(engine::Ref*, TouchEventType) {
    // Also reached from a listener's card with a null sender, so the arguments stay unused.
    if (!gameData->isTutorialFinish() || !popupShare)
        return;
    // The popup closes after a share too; a share may have taken the daily bonus.
    popupShare->show(kSceneMain, [this] {
        setShareNoticeVisible();
        // Opened from a listener's card, the share returns to the card, which keeps the room's
        // in-feed advertisement hidden until it closes.
        if (!popupListener)
            showInfeedAd();
    });
    hideInfeed();
}

void MainScene::showPopupTutorial(WordData::kWord word, std::function<void()> done) {
    PopupTutorial* popup = PopupTutorial::create();
    // Without a popup the callback still runs, so a tutorial waiting for it can go on.
    if (!popup) {
        if (done)
            done();
        return;
    }
    // isCalm looks for this name, which holds listener cards back while the tutorial message is
    // up.
    popup->setName(kTutorialPopupName);
    getBaseNode()->addChild(popup, getZorder(kZOrderPopup));
    popup->setText(WordData::getInstance()->getWord(word));
    // It goes on the next pass, outside its own closing animation's callback.
    popup->show(nullptr, [this, popup, done = std::move(done)] {
        scheduleOnce(
            [popup, done](float) {
                popup->removeFromParent();
                if (done)
                    done();
            },
            0, kRemoveTutorialPopupKey);
    });
}

void MainScene::showPopupListener(const ItemEntity& item) {
    hideInfeed();
    AlbumPopupItem* card = AlbumPopupItem::create();
    if (!card)
        return;
    card->setAnchorPoint(Vec2(0.5f, 0.5f));
    card->setPosition(getBaseNode()->getPosMid());
    getBaseNode()->addChild(card, getZorder(kZOrderItemPopup), kPopupListenerTag);
    // Setting this makes isCalm false, so no second card opens on top. The item is kept beside it
    // so that withdrawPopupListener can put it back in the queue.
    setPopupListener(card);
    popupListenerItem = item;
    card->showNew(nullptr);
    card->setBalloonVisible(gameData->isTutorialFinish());
    // Looks for the item's album entry by id; without a match the card is shown with no entry set.
    for (const AlbumItemDTO& entry : gameData->getAlbumItemData()) {
        if (entry.itemId == item.itemId) {
            card->setDto(entry);
            break;
        }
    }
    card->itemCallback = [this](AlbumPopupItem*, AlbumPopupBase::kBtn button) {
        if (button == AlbumPopupBase::kBtnShare) {
            onPressedButtonShare(nullptr, TouchEventType::ENDED);
        } else {
            closePopupListener();
        }
    };
}

void MainScene::showPopupListenerIfPossible() {
    std::deque<ItemEntity>& pending = gameData->pendingListenerItems;
    if (pending.empty() || !isCalm())
        return;
    // Copied, because pop_front destroys the element a reference would point to.
    const ItemEntity item = pending.front();
    pending.pop_front();
    showPopupListener(item);
}

void MainScene::closePopupListener() {
    auto* card = dynamic_cast<AlbumPopupItem*>(popupListener);
    if (!card)
        return;
    // Cleared before the closing animation, so a second press on close finds no card and does
    // nothing.
    setPopupListener(nullptr);
    card->hide([this, card] {
        card->removeFromParent();
        releaseUnusedPicturesSoon();
        // The next waiting card may open right here and set popupListener again, which is why the
        // advertisement below tests it.
        showPopupListenerIfPossible();
        // The in-feed advertisement comes back with the room, as after its offers; a fever that
        // began under the card brings it back at its end.
        if (!popupListener && !gameData->isFever)
            showInfeedAd();
    });
}

void MainScene::withdrawPopupListener() {
    if (!popupListener)
        return;
    // Put at the front, so the interrupted card is the first to return once the room is calm. It
    // leaves without its closing animation.
    gameData->pendingListenerItems.push_front(popupListenerItem);
    popupListener->removeFromParent();
    setPopupListener(nullptr);
}

void MainScene::releaseUnusedPicturesSoon() {
    // On the next pass: the node that goes, whose callback this is, still holds its pictures.
    scheduleOnce([this](float) { textureCacheClear(); }, 0, kReleasePicturesKey);
}

bool MainScene::isCalm() const {
    // Any one of these keeps a listener card waiting: another card, a curtain, a scene change, a
    // fever running or requested, an open review dialog or a tutorial message.
    if (popupListener || talkCurtain || isMoving() || gameData->isFever || gameData->feverRequested ||
        reviewTicket != 0 || getBaseNode()->getChildByName(kTutorialPopupName))
        return false;
    const PopupChanceBase* offers[] = {popupChallenge, popupChallengeEvent, popupChallengeEventByWatchCM,
                                       popupWatchCM, popupSuggestWatchCM};
    // Visible rather than shown: a closing popup still takes every touch until its animation ends.
    return std::none_of(std::begin(offers), std::end(offers),
                        [](const PopupChanceBase* popup) { return popup && popup->isVisible(); }) &&
           !(popupShare && popupShare->isVisible());
}

// ---- curtains ----

void MainScene::whiteInCurtain(std::function<void()> done) {
    // This curtain carries no tag for removal, since it should stay over the room until the next
    // scene replaces it. If it cannot be created, the callback runs at once, so the scene change
    // is not lost.
    if (TalkCurtain* curtain = addCurtain(engine::Action::kInvalidTag))
        curtain->whiteIn(std::move(done));
    else if (done)
        done();
}

void MainScene::whiteOutCurtain(std::function<void()> done) {
    // The tag lets onEnter's callback find and remove this curtain after its last frame.
    if (TalkCurtain* curtain = addCurtain(kCurtainTag))
        curtain->whiteOut(std::move(done));
    else if (done)
        done();
}

TalkCurtain* MainScene::addCurtain(int tag) {
    hideInfeed();
    TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kCurtainWhite);
    if (!curtain)
        return nullptr;
    curtain->setAnchorPoint(Vec2(0, 1));
    curtain->setPosition(getBaseNode()->getPosTopLeft());
    getBaseNode()->addChild(curtain, getZorder(kZOrderCurtain), tag);
    // While this is set isCalm returns false, so whoever removes the curtain also has to reset it,
    // as onEnter does.
    setTalkCurtain(curtain);
    return curtain;
}
