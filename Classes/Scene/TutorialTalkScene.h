#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Scene/SparvoChanceScene.h"

class PopupTutorial;

// The tutorial's quiz talk: the answer popup takes only the correct answer and points at it; the
// right answer's message ends the tutorial and opens the room with a fever.
class TutorialTalkScene : public SparvoChanceScene {
public:
    // Null when there is no talk to play.
    ENGINE_CREATE_FUNC(TutorialTalkScene)
    // An engine scene holding a new one; null when there is no talk to play.
    static engine::Scene* createScene();

    bool init() override;
    void onChoicesAppeared(TalkDetailDTO& line, std::vector<std::string> choices,
                           std::function<void(int)> decide) override;
    void succeedSparvoChance(std::function<void()> done) override;
    void onFinishedStory() override;

    PopupTutorial* getPopupTutorial() const { return popupTutorial; }
    // The answer the talk counts as right: 0, 1 or 2 for "A", "B" or "C".
    int getCorrectIndex() const;

private:
    void onClosedSuccessMessage();

    PopupTutorial* popupTutorial = nullptr;  // a child of the base node
};
