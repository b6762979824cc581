/*
 * Plays the tutorial's quiz on top of the ordinary quiz scene and writes its outcome into
 * GameData. A choice line opens an answer popup told which index is right, and the picked index
 * goes back to the script through decide. Success shows a message whose closing marks the tutorial
 * as cleared and moves to the main room, while the end of the story stores an earlier phase unless
 * that has already happened.
 */
#include "Scene/TutorialTalkScene.h"

#include <engine/Log.h>

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "Element/BaseNode.h"
#include "Element/PopupStoryChoices.h"
#include "Element/PopupTutorial.h"
#include "Scene/MainScene.h"
#include "Scene/SceneFactory.h"

namespace {

// Over the talk screen's own layers, the points included.
constexpr int kPopupTutorialZOrder = 100;

void finishOnStageThree() {
    GameData* gameData = GameData::getInstance();
    PlayerEntity player = gameData->getPlayerInfo();
    player.stageId = 3;
    gameData->setPlayerInfo(player);
}

}  // namespace

engine::Scene* TutorialTalkScene::createScene() {
    return SceneFactory::wrapNew<TutorialTalkScene>();
}

bool TutorialTalkScene::init() {
    if (!SparvoChanceScene::init())
        return false;
    popupTutorial = PopupTutorial::create();
    if (popupTutorial) {
        popupTutorial->setName(MainScene::kTutorialPopupName);
        getBaseNode()->addChild(popupTutorial, kPopupTutorialZOrder);
    }
    return true;
}

// "B" gives 1 and "C" gives 2; anything else, an empty answer included, counts as "A" and gives 0.
int TutorialTalkScene::getCorrectIndex() const {
    const std::string& answer = getTalk().correctAnswer;
    if (answer == "B")
        return 1;
    if (answer == "C")
        return 2;
    return 0;
}

void TutorialTalkScene::onChoicesAppeared(TalkDetailDTO& line, std::vector<std::string> choices,
                                          std::function<void(int)> decide) {
    engine::logDebug("[%s]", __PRETTY_FUNCTION__);
    // Calls the script engine's own version directly, passing over the one of the quiz scene,
    // because this method puts up its own popup.
    ScriptEngine::onChoicesAppeared(line, choices, decide);
    PopupStoryChoices* popup = choicesPopupFor(choices.size());
    if (!popup)
        return;
    popup->setTutorialMode(getCorrectIndex());
    popup->setContent(line);
    // The list is moved away here, so the popup has to be picked by its size beforehand.
    offerChoices(std::move(choices));
    popup->show([] {},
                [this, decide](int index) {
                    // Stored before decide runs, so that whatever the script does next already
                    // finds the selection.
                    setSelectedIndex(index);
                    decide(index);
                });
}

void TutorialTalkScene::succeedSparvoChance(std::function<void()> done) {
    SparvoChanceScene::succeedSparvoChance(std::move(done));
    // Without a popup there is no closing to wait for, so the tutorial ends at once instead of
    // getting stuck.
    if (!popupTutorial)
        return onClosedSuccessMessage();
    popupTutorial->show([] {}, [this] { onClosedSuccessMessage(); });
    popupTutorial->setText(WordData::getInstance()->getWord(WordData::kWordTutorialCorrect));
}

void TutorialTalkScene::onFinishedStory() {
    engine::logDebug("[%s]", __PRETTY_FUNCTION__);
    SparvoChanceScene::onFinishedStory();
    GameData* gameData = GameData::getInstance();
    // A tap during the way out must not take back the tutorial's end.
    if (!gameData->isAllClearedTutorialFinish())
        gameData->setTutorialPhase(GameData::kTutorialPhaseQuizFinished);
    finishOnStageThree();
    gameData->updatePlayerInfo();
}

// Phase, stage and fever request are written before the move, so they are in place when the next
// scene is built.
void TutorialTalkScene::onClosedSuccessMessage() {
    GameData* gameData = GameData::getInstance();
    gameData->setTutorialPhase(GameData::kTutorialPhaseAllCleared);
    finishOnStageThree();
    gameData->feverRequested = 1;
    moveScene(kSceneMain);
}
