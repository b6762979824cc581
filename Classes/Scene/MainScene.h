#pragma once

#include <engine/Geometry.h>
#include <engine/Ref.h>
#include <engine/Widget.h>

#include <functional>
#include <set>
#include <string>

#include "Data/WordData.h"
#include "DataModel/DAO/ItemEntity.h"
#include "Element/ButtonKellAdapter.h"
#include "SceneKell.h"
#include "Utils/CommonNativeBridge.h"

class IconArrow;
class MainCharacter;
class MainSceneItemData;
class PopupChallengeEventSparvoChance;
class PopupChallengeEventSparvoChanceByWatchCM;
class PopupChallengeSparvoChance;
class PopupShare;
class PopupSuggestWatchCM;
class PopupWatchCM;
class RoomFooter;
class RoomPointGauge;
class TalkCurtain;
namespace engine {
class Sprite;
}

// The room: the character, the items that pile up, the gauge, the footer with the talk chances and
// the buttons for videos, the album and sharing. Once a second it shows the game state, once a
// frame it looks for a story to play; it runs the fever, offers the rewarded videos and paces the
// in-feed and interstitial advertisements.
class MainScene : public SceneKell, public ButtonKellAdapter<int> {
public:
    using TouchEventType = engine::Widget::TouchEventType;

    // Kinds above 3 draw over every item, whose own z-order runs up to 1136.
    enum kZOrder : int {
        kZOrderChara = 2,
        kZOrderArrow = 14,
        kZOrderButton = 15,
        kZOrderCurtain = 16,
        kZOrderItemPopup = 18,
        kZOrderPopup = 19,
    };
    enum kButton : int { kButtonShare = 7, kButtonBird = 11, kButtonAlbum = 12 };

    static constexpr const char* kRoomCsb = "main_game_scene.csb";
    static constexpr const char* kBirdCsb = "btn_bard.csb";
    static constexpr const char* kFooterCsb = "main_fudda.csb";
    static constexpr const char* kFeverCsb = "FEVER.csb";
    static constexpr const char* kRoomMusic = "37252beac35f96e589031bfec0401f5f07106cd2.txt";
    static constexpr const char* kFeverMusic = "cd9f8aee869007cddc3d78cd40cfd97690e57f17.txt";
    static constexpr const char* kQuizMusic = "4824169412d31f1018fb9fb470992132b9d096a1.txt";
    static constexpr const char* kFeverVoice = "eeb7ef9ae318d36aca3406a322e85f19879d81b8.png";
    static constexpr const char* kQuizVoice = "8e353ce3b9fa0c7d961451c62286d485867ce614.png";
    static constexpr const char* kFeverEndKey = "SCHEDULE_ONCE_FEVER";
    static constexpr const char* kRemoveTutorialPopupKey = "REMOVE_TUTORIAL_POPUP";
    static constexpr const char* kReleasePicturesKey = "RELEASE_UNUSED_PICTURES";
    static constexpr const char* kTutorialPopupName = "popupTutorial";
    static constexpr const char* kVideoRefilledMessage = "チャンス回数を全回復しました";
    static constexpr int kCurtainTag = 4;
    static constexpr int kFirstItemTag = 1000;
    static constexpr int kItemTagCount = 100;
    // Draws of an item's place before it is left where the last draw put it.
    static constexpr int kMaxPlacementDraws = 100;

    // An engine scene holding one new room.
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(MainScene)
    MainScene();
    ~MainScene() override;
    static int getZorder(kZOrder kind) { return kind <= 3 ? kind : kind + 1133 + 100; }

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float delta) override;
    void onMoveScene(long destination) override;

    virtual void moveToStoryScene();
    // Shows the card of the first pending listener at a calm moment: no popup, dialog or curtain
    // open, no move under way, no fever running or requested. Asked once a second.
    virtual void showPopupListenerIfPossible();
    // Hides the listener card, removes it once hidden, then shows the next pending one, or the
    // in-feed advertisement again.
    virtual void closePopupListener();
    virtual void moveToSparvoChanceScene();
    virtual void onPressedButtonAlbum(engine::Ref* sender, TouchEventType type);
    virtual void feverItemTimer(float delta);
    // A tag of -1 places a new item at random and adds its list entry; any other tag restores a
    // saved entry at its place.
    virtual void deployItem(const ItemEntity& item, const engine::Vec2& position, int zOrder, int tag,
                            int rId);
    virtual engine::Sprite* getBGSprite() const { return bgSprite; }
    virtual void setBGSprite(engine::Sprite* sprite) { bgSprite = sprite; }
    virtual RoomFooter* getRoomFooter() const { return roomFooter; }
    virtual void setRoomFooter(RoomFooter* footer) { roomFooter = footer; }
    virtual MainCharacter* getMainCharacter() const { return mainCharacter; }
    virtual void setMainCharacter(MainCharacter* character) { mainCharacter = character; }
    virtual IconArrow* getIconArrow() const { return iconArrow; }
    virtual void setIconArrow(IconArrow* arrow) { iconArrow = arrow; }
    virtual TalkCurtain* getTalkCurtain() const { return talkCurtain; }
    virtual void setTalkCurtain(TalkCurtain* curtain) { talkCurtain = curtain; }
    virtual engine::Node* getPopupListener() const { return popupListener; }
    virtual void setPopupListener(engine::Node* popup) { popupListener = popup; }
    virtual RoomPointGauge* getRoomPointGauge() const { return roomPointGauge.get(); }
    virtual void setRoomPointGauge(RoomPointGauge* gauge);

    // ---- items ----
    void deployAllItem(bool onlyNew);
    int getUnUseItemTag() const;
    void onRemoveNormalItem(const ItemEntity& item, int tag, int rId, bool leftHalf);
    void onCompleteNormalItemRemoveAnimation(int tag);
    void removeUnUseItem();
    void setItemAddRect(bool fever);
    const engine::Rect& getItemAddRect() const { return itemAddRect; }
    const engine::Rect& getCharaRect() const { return charaRect; }
    void setSpecialItemVisible(bool visible);
    engine::Node* getRoomCsb() const { return roomCsb; }

    // ---- timers and status ----
    void updateTimer(float delta);
    void feverTimer(float delta);
    void recoverStatus();
    void startFever();
    void endFever();
    // 0 outside a fever.
    long getFeverSecondsLeft() const;

    // ---- offers, dialogs and advertisements ----
    void initBirdBtnVisible();
    void showSuggestCMPop();
    void showPopupReviewIfPossible();
    void suggestInfeedIfPossible();
    void suggestInfeed(float delta);
    void showInfeedAd();
    void hideInfeed();
    void onPressedButtonBird(engine::Ref* sender, TouchEventType type);
    void onPressedButtonShare(engine::Ref* sender, TouchEventType type);
    void whiteInCurtain(std::function<void()> done);
    void whiteOutCurtain(std::function<void()> done);
    void showPopupTutorial(WordData::kWord word, std::function<void()> done);
    // The listener card of the item, over the room, filled from the album's entry for it.
    void showPopupListener(const ItemEntity& item);
    // An offer opening takes every touch over the card: the card goes back to the front of the
    // pending listeners, to come again at the next calm moment.
    void withdrawPopupListener();

    PopupChallengeSparvoChance* getPopupChallengeSparvoChance() const { return popupChallenge; }
    PopupShare* getPopupShare() const { return popupShare; }
    PopupChallengeEventSparvoChance* getPopupChallengeEvent() const { return popupChallengeEvent; }
    PopupChallengeEventSparvoChanceByWatchCM* getPopupChallengeEventByWatchCM() const {
        return popupChallengeEventByWatchCM;
    }
    PopupWatchCM* getPopupWatchCM() const { return popupWatchCM; }
    PopupSuggestWatchCM* getPopupSuggestWatchCM() const { return popupSuggestWatchCM; }

protected:
    // The character's rectangle when the room was built; new items are kept out of it.
    engine::Rect charaRect;
    engine::Rect itemAddRect;

private:
    // Drops the cached pictures nothing draws any more, once a curtain or card that goes is gone.
    void releaseUnusedPicturesSoon();

    // ---- building ----
    void initUI();
    void initRoomFooter();
    void initRoomFever();
    void initBtnShare();
    void initIconArrow();
    void initBG();
    template <class Popup>
    Popup* addPopup();

    // A point of the item area outside the character's rectangle, or where the last draw put it.
    engine::Vec2 drawItemPlace() const;
    void offerEventQuiz(const ItemEntity& item);
    // After a video: true, with the reward flags cleared, when it granted its reward; either way the
    // finished-without-reward flag is cleared.
    bool takeVideoReward();
    void enterEventQuiz(const std::string& routeId);
    void setTalkCountViews();
    void setShareNoticeVisible();
    void setChildVisible(const char* name, bool visible) const;
    // False, and the move cancelled, when the scene could not be built.
    bool replaceWith(kSceneType type, float fadeSeconds);
    // A white curtain over the whole screen, hidden until it plays.
    TalkCurtain* addCurtain(int tag);
    void onReviewAnswer(int answer);
    bool isCalm() const;

    GameData* gameData;
    SoundManager* soundManager;
    MainSceneItemData* itemData;
    engine::Node* roomCsb = nullptr;  // a child of the base node
    int garbageCounter = 0;
    std::set<int> removedTags;
    bool transitionDone = false;
    long feverEndsAt = 0;  // 0 until the banner has played

    engine::Sprite* bgSprite = nullptr;
    RoomFooter* roomFooter = nullptr;  // a child of the base node
    MainCharacter* mainCharacter = nullptr;
    IconArrow* iconArrow = nullptr;
    TalkCurtain* talkCurtain = nullptr;
    engine::Node* popupListener = nullptr;
    ItemEntity popupListenerItem;                   // the listener of the card shown
    engine::RefPtr<RoomPointGauge> roomPointGauge;  // works on the header, outside the scene graph
    PopupChallengeSparvoChance* popupChallenge = nullptr;
    PopupShare* popupShare = nullptr;
    PopupChallengeEventSparvoChance* popupChallengeEvent = nullptr;
    PopupChallengeEventSparvoChanceByWatchCM* popupChallengeEventByWatchCM = nullptr;
    PopupWatchCM* popupWatchCM = nullptr;
    PopupSuggestWatchCM* popupSuggestWatchCM = nullptr;
    NativeExt::CommonNativeBridge::Ticket reviewTicket = 0;
};
