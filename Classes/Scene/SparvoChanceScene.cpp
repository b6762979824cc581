// Sections: start; lines and answers; the award; the end.
#include "Scene/SparvoChanceScene.h"

#include <engine/CSLoader.h>
#include <engine/Log.h>
#include <engine/ParticleSystem.h>
#include <engine/Widget.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Data/GameData.h"
#include "Data/TalkData.h"
#include "Data/WordData.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "Element/BaseNode.h"
#include "Element/PopupStoryThreeChoices.h"
#include "Element/PopupStoryTwoChoices.h"
#include "Element/RoomPointGauge.h"
#include "Scene/SceneFactory.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/SoundManager.h"
#include "Utils/Util.h"

namespace {

constexpr const char* kAnswerLetters = "ABC";
constexpr int kPointsZOrder = 50;
constexpr const char* kNoTalkEvent = "crash - no sparvo chance";

// A capital E anywhere in the type is enough, whatever other letters stand beside it; an empty
// type is not an event talk.
bool isEventTalk(const TalkEntity& talk) {
    return talk.type.find('E') != std::string::npos;
}

// The percentage is cut to a whole number before the lookup, so 49.9 is looked up as 49. Both
// sides of the comparison in succeedSparvoChance go through here and are cut alike.
int partOf(float percent) {
    return GameData::getStoryPartFromGaugePercentage(static_cast<int>(percent));
}

}  // namespace

// ---- start ----------------------------------------------------------------------------------

std::string SparvoChanceScene::getTalkRouteId() {
    // The event request works once: reading it lowers the flag, so a second call would draw an
    // ordinary talk. That draw uses player, which init must have filled before calling this.
    GameData* gameData = GameData::getInstance();
    if (gameData->isEventChance) {
        gameData->isEventChance = false;
        return gameData->eventChanceRouteId;
    }
    return TalkData::getInstance()->getRouteId(player.charaId, player.stageId);
}

engine::Scene* SparvoChanceScene::createScene() {
    return SceneFactory::wrapNew<SparvoChanceScene>();
}

// The steps depend on each other: initTalkScreen finds the nodes that setConversation writes to,
// and the player must be read before a route is chosen. The empty conversation clears the words
// and the speaker's name before the first line arrives.
bool SparvoChanceScene::init() {
    if (!SceneKell::init())
        return false;
    initTalkScreen();
    GameData* gameData = GameData::getInstance();
    player = gameData->getPlayerInfo();
    routeId = getTalkRouteId();

    setConversation(TalkDetailDTO{});
    setVisibleTwinkleParticle(false);
    twoChoices = PopupStoryTwoChoices::create();
    threeChoices = PopupStoryThreeChoices::create();
    for (engine::Node* popup :
         {static_cast<engine::Node*>(twoChoices), static_cast<engine::Node*>(threeChoices)}) {
        if (popup)
            getBaseNode()->addChild(popup);
    }

    TalkData::getInstance()->getTalkDetail(routeId, script);
    // Without lines init reports the route and fails before the fade and the script start. An
    // event request has been used up by then.
    if (script.empty()) {
        NativeExt::CommonNativeBridge::sendEvent(kNoTalkEvent, "no_sparvo_chance", routeId.c_str(), 0);
        NativeExt::CommonNativeBridge::sendAdbrixEvent(kNoTalkEvent, 0);
        ENGINE_ASSERT_LOG();
        return false;
    }
    doImageWhiteIn(nullptr);
    startScript(routeId, script);
    TalkData::getInstance()->getTalkInfo(routeId, talk);
    // Taken once, before succeedSparvoChance writes this talk to the history. The words in the
    // share box and the "new" badge both rely on this earlier answer.
    firstTime = !PlayerTalkDAO::getInstance()->hasRecord(talk.talkId);
    gameData->setScreen("chance_screen");
    return true;
}

// ---- lines and answers ----------------------------------------------------------------------

const TalkDetailDTO* SparvoChanceScene::findLine(const std::string& id) const {
    // The first line with this id wins. The pointer leads into script, so it holds only while that
    // vector is left unchanged after init has filled it.
    for (const auto& line : script) {
        if (line.routeId == id)
            return &line;
    }
    return nullptr;
}

void SparvoChanceScene::onProceedScript(const TalkDetailDTO& line) {
    // The answer is the branch the script took.
    const std::string& id = getCurrentRouteId();
    const size_t dot = id.rfind('.');
    // An answer branch has exactly one character after its last dot: "7.B" belongs to question "7"
    // and gives index 1, while "7.10" is passed over.
    if (dot != std::string::npos && id.size() == dot + 2) {
        const char* letter = std::strchr(kAnswerLetters, id.back());
        const TalkDetailDTO* question = findLine(id.substr(0, dot));
        // strchr also finds the zero that ends the letters, hence the test of *letter. The line
        // before the dot must really offer choices, so that an ordinary branch does not overwrite
        // the answer.
        if (letter && *letter && question && !ScriptEngine::getChoices(*question).empty()) {
            questionLine = *question;
            selectedIndex = static_cast<int>(letter - kAnswerLetters);
        }
    }
    // The script has moved on, so the answers of the last question are no longer on offer.
    offeredChoices.clear();
    TalkScene::onProceedScript(line);
}

void SparvoChanceScene::onChoicesAppeared(TalkDetailDTO& line, std::vector<std::string> choices,
                                          std::function<void(int)> decide) {
    SoundManager::getInstance()->playSE(kChoicesSound);
    PopupStoryChoices* popup = choicesPopupFor(choices.size());
    if (popup) {
        popup->setContent(line);
        popup->show([] {},
                    [this, decide](int index) {
                        // The index is stored before decide runs, because decide moves the script
                        // on and onFinishedStory judges the answer by this field.
                        selectedIndex = index;
                        decide(index);
                        SoundManager::getInstance()->playSE(kAnswerSound);
                    });
        offeredChoices = std::move(choices);
    }
    questionLine = line;
}

PopupStoryChoices* SparvoChanceScene::choicesPopupFor(size_t answers) const {
    // Either popup may be null if its creation failed, so the caller's single null test covers
    // that as well as an unsupported number of answers.
    if (answers == 1 || answers == 2)
        return twoChoices;
    return answers == 3 ? threeChoices : nullptr;
}

std::vector<std::string> SparvoChanceScene::getOfferedChoices() const {
    return offeredChoices;
}

void SparvoChanceScene::doOwnTextBoxAnimation(const TalkDetailDTO& line, std::function<void()> done) {
    // TalkScene handles "open" and "close" itself, so every other keyword lands here, an empty one
    // included. The closing sound marks a line with no follower: at "3" the script is searched for
    // "3.1".
    if (line.textbox_anim != "share") {
        call(done);
        if (!findLine(getCurrentRouteId() + ".1"))
            SoundManager::getInstance()->playSE(kClosingSound);
        return;
    }
    // At stage 2 the box closes instead of opening for a share, and the points are awarded at
    // once. The callback goes to the box animation, so the award gets none.
    if (player.stageId == 2) {
        playTextBoxAnimation(line.gender == 4 ? "out_03" : "out_01", std::move(done));
        succeedSparvoChance(nullptr);
        return;
    }
    if (engine::Text* fever = getCommentText("Text_Fever")) {
        fever->setString(WordData::getInstance()->getWord(firstTime ? WordData::kWordQuizRightFirst
                                                                    : WordData::kWordQuizRightAgain));
        fever->setTextColor({246, 0, 233, 255});
    }
    // setConversation has already dressed the box for the speaker of this line, so these changes
    // have to come after it. The name and its plate make way for the share text.
    for (const char* name : {"Text_name", "chara_NameLine"}) {
        if (engine::Node* node = getCommentChild(name))
            node->setVisible(false);
    }
    loadPicture(getCommentChild("chara_comment"), "chara_comment_color/chara_comment_01.png");
    // The award waits for the box to finish opening, because the badge it may show is part of the
    // box.
    playTextBoxAnimation("in_02", [this, done] { succeedSparvoChance(done); });
}

// ---- the award ------------------------------------------------------------------------------

void SparvoChanceScene::succeedSparvoChance(std::function<void()> done) {
    GameData* gameData = GameData::getInstance();
    PlayerEntity copy = gameData->getPlayerInfo();
    // An event talk pays a percentage of the unlock count, with the fraction dropped: a count of
    // 250 and an earnedCount of 15 give 37.5, so 37 points. Other talks pay earnedCount itself.
    const int64_t base = isEventTalk(talk)
                             ? static_cast<int64_t>(static_cast<float>(gameData->getUnlockCountsInGrade()) *
                                                    static_cast<float>(talk.earnedCount) / 100.0f)
                             : talk.earnedCount;
    gameData->saveTalkHistory(talk.talkId);
    // From here on only the clamped number is used, so the gauge, both totals and the label on
    // screen agree even when less than the base is granted.
    const int64_t points = gameData->clampAddPoint(base);
    // This must be worked out before setPlayerInfo stores the new points, while the plain
    // percentage still stands for the old ones. onFinishedTalk later picks the next scene by it.
    partChanged = partOf(gameData->getPointGuagePercent()) !=
                  partOf(gameData->getPointGuagePercent(copy.carePoint + points));
    copy.carePoint += points;
    copy.totalCarePoint += points;
    gameData->setPlayerInfo(copy);
    gameData->updatePlayerInfo();
    if (RoomPointGauge* gauge = getPointGauge())
        gauge->updateView(gameData->getPointGuagePercent());
    showPoints(points);

    if (!firstTime || player.stageId == 2)
        return;
    engine::Node* badge = getCommentChild("node_New");
    if (!badge) {
        call(done);
        return;
    }
    badge->setVisible(true);
    // One ending serves two cases: the badge's entrance has finished, or it could not be started.
    // Either way the idle loop begins.
    auto idle = [this, done] {
        call(done);
        doWaitPopAnimation();
    };
    if (!BKUtils::Util::doAction(kBadgeFile, "in_01", badge, idle, false))
        idle();
}

void SparvoChanceScene::showPoints(int64_t points) {
    engine::Node* display = engine::CSLoader::createNode(kPointsFile);
    if (!display)
        return;
    // The particle is held by the RefPtr before it leaves its parent; the other way round, the
    // removal could free it. It is put back later by emitPointEffect.
    setPointEffectParticle(dynamic_cast<engine::ParticleSystem*>(display->getChildByName("kirakira06")));
    if (pointEffectParticle)
        pointEffectParticle->removeFromParentAndCleanup(true);
    display->setLocalZOrder(kPointsZOrder);
    display->setAnchorPoint({0.5f, 0.5f});
    display->setPosition(320, 566.5f);
    char text[32];
    std::snprintf(text, sizeof text, "+%lldpt", static_cast<long long>(points));
    for (const char* name : {"Text_Fever", "Text_Fever2"}) {
        if (auto* label = display->getChildByName<engine::Text*>(name))
            label->setString(text);
    }
    // The entrance animation takes the display off the screen when it ends, so this reference
    // keeps the node valid for emitPointEffect.
    pointsDisplay = engine::RefPtr<engine::Node>(display);
    BKUtils::Util::doAction(
        kPointsFile, "in_01", display, [display] { display->removeFromParentAndCleanup(true); }, false);
    getRoot()->addChild(display);
    // The counter starts afresh so that the particle again waits for the fifteenth call. The
    // repeat count of 15 is enough to reach it.
    particleFrameCounter = 0;
    schedule([this](float) { emitPointEffect(); }, 0, 15, 0, kParticleKey);
}

void SparvoChanceScene::emitPointEffect() {
    // Calls one to fourteen only count; the fifteenth passes and sets the counter back to zero.
    if (++particleFrameCounter <= 14)
        return;
    particleFrameCounter = 0;
    if (!pointEffectParticle || !pointsDisplay)
        return;
    pointEffectParticle->setAutoRemoveOnFinish(true);
    pointsDisplay->addChild(pointEffectParticle.get());
    SoundManager::getInstance()->playSE(kPointsSound);
}

// The loop keeps itself going: when the "wait" animation ends, the next round is scheduled three
// seconds later. The badge is looked up again each time, so the loop stops once it is gone.
void SparvoChanceScene::doWaitPopAnimation() {
    engine::Node* badge = getCommentChild("node_New");
    if (!badge)
        return;
    badge->setVisible(true);
    BKUtils::Util::doAction(
        kBadgeFile, "wait", badge,
        [this] { scheduleOnce([this](float) { doWaitPopAnimation(); }, 3, kBadgeIdleKey); }, false);
}

// ---- the end --------------------------------------------------------------------------------

void SparvoChanceScene::onFinishedStory() {
    engine::logInfo("[%s]", __PRETTY_FUNCTION__);
    // The clamp keeps the index within the three letters. Index 1 becomes "B", which must equal
    // correctAnswer exactly, in upper case and with nothing added.
    const std::string letter(1, kAnswerLetters[std::clamp(selectedIndex, 0, 2)]);
    const bool right = letter == talk.correctAnswer;
    engine::logInfo("正解！？: %s", right ? "true" : "false");
    // A right answer waits for the close button, and for a share.
    if (!right)
        onFinishedTalk();
}

void SparvoChanceScene::onFinishedTalk() {
    // The close button and the end of the script can both lead here. The guard lets only the first
    // one through, so a visit costs one talk chance.
    if (!endGuard)
        return;
    endGuard = false;
    GameData::getInstance()->decreaseTalkCount();
    // partChanged is set only by the award, so a wrong answer goes to the main scene.
    moveScene(partChanged ? kSceneStory : kSceneMain);
}

void SparvoChanceScene::onMoveScene(long type) {
    switch (type) {
        case kSceneMain:
        case kSceneStory:
            // The scene is replaced only after the white-out has ended, in its callback.
            doWhiteOut([this, type] { replaceScene(static_cast<kSceneType>(type)); });
            return;
        case kScenePrologue:
        case kSceneTutorialMain:
        case kSceneAlbum:
            return;
        default:
            ENGINE_ASSERT_LOG();
            cancelMoveScene();
    }
}
