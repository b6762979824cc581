#pragma once

#include <vector>

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "Scene/MainScene.h"

class IconArrow;
class Item;

// The room of a new player's first minutes, a fixed run of lessons, one tutorial phase each: the
// item lesson places one item to remove, the mood lesson eight, the talk lesson points at the talk
// button, which opens the tutorial's quiz talk. Each lesson is a run of sub-steps; a message
// closed, an item placed or the room emptied moves it on. A relaunch starts the stored phase again.
class TutorialMainScene : public MainScene {
public:
    static constexpr const char* kStartPhaseKey = "SCHEDULE_START_TURTORIAL_PHASE";
    static constexpr const char* kPopupDelayKey = "SCHEDULE_TUTORIAL_POPUP_DELAY";
    static constexpr int kLessonItemId = 1;
    static constexpr float kFadeSeconds = 0.25f;

    ENGINE_CREATE_FUNC(TutorialMainScene)
    // An engine scene holding a new tutorial room.
    static engine::Scene* createScene();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float delta) override;
    void onMoveScene(long destination) override;

    // No story and no album during the tutorial.
    void moveToStoryScene() override {}
    void onPressedButtonAlbum(engine::Ref*, TouchEventType) override {}
    void showPopupListenerIfPossible() override;
    void closePopupListener() override;

    void showBigIconArrow();
    void hideBigIconArrow();
    IconArrow* getBigIconArrow() const { return bigIconArrow; }

    // The item lesson starts from nothing: no points, no removals, an empty room.
    void setPhaseStartStatus();
    void startPhase();
    void setNextSubPhase();
    int getSubStep() const { return subStep; }
    int getFirstItemTag() const { return firstItemTag; }
    bool isStarted() const { return started; }

private:
    void initUI();
    void operationItem();
    void operationMood();
    void operationTalk();
    // The message of that kind after `delay` seconds; closing it moves the lesson on.
    void showMessageAfter(float delay, WordData::kWord word);
    // An item of the lessons, registered in the room list and placed there; returns its tag.
    int deployLessonItem(const engine::Vec2& position, float designY);
    void switchPhase(GameData::kTutorialPhase next);
    Item* roomItem(int tag) const;
    std::vector<Item*> roomItems() const;
    static bool roomIsEmpty();

    int subStep = 0;
    int firstItemTag = -1;
    bool started = false;
    IconArrow* bigIconArrow = nullptr;  // a child of the base node once shown
};
