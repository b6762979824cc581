/*
 * Plays the tutorial's quiz talk from the room's hand-over to the return to the main room. The
 * tests tap through the opening line, wait for the choice popup, press answers and then follow the
 * closing message. Two endings are told apart: closing the message marks the whole tutorial as
 * cleared, while a script that ends by itself only marks the quiz as finished. Progress is
 * compared in memory and in the stored player, since a later launch can build only on what was
 * stored.
 */
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "Element/PopupChallengeSparvoChance.h"
#include "Element/PopupStoryChoices.h"
#include "Scene/TalkScene.h"
#include "Scene/TutorialTalkScene.h"
#include "TutorialFixture.h"

namespace {

class TutorialTalkSceneTest : public TutorialFixture {
protected:
    // The talk lesson's quiz, as the tutorial room opens it.
    TutorialTalkScene* openQuiz() {
        // Stage, points and phase are set before the room is entered, so that it opens in the talk
        // lesson. The 90 points are the base for the sum checked after the right answer.
        changePlayer([](PlayerEntity& p) {
            p.stageId = 2;
            p.carePoint = 90;
            p.totalCarePoint = 90;
        });
        game().setTutorialPhase(GameData::kTutorialPhaseTalk);
        TutorialMainScene* room = enterTutorial();
        room->moveScene(SceneKell::kSceneSparvoChance);
        // Touches count once the fade has ended.
        if (!runUntil([&] { return quiz() && !director()->isInTransition(); }, 60))
            return nullptr;
        return quiz();
    }
    static TutorialTalkScene* quiz() {
        return dynamic_cast<TutorialTalkScene*>(SceneKell::getRunningSceneKell());
    }
    // A wider cast than quiz(), as tapping through lines needs only what any talk scene offers.
    static TalkScene* talk() { return dynamic_cast<TalkScene*>(SceneKell::getRunningSceneKell()); }
    // Taps only once the scene says it accepts one, as lines need time to appear. One call moves
    // on by one line.
    void next() {
        ASSERT_TRUE(runUntil([] { return talk() && talk()->isTapAccepted(); }, 600));
        tapAt({320, 700});
    }
    // Looks for a choice popup that is visible, so one that exists but is hidden counts as not
    // open. The quiz must be the running scene, for its base node is used unchecked.
    PopupStoryChoices* openPopup() const {
        for (engine::Node* node : quiz()->getBaseNode()->getChildren()) {
            if (auto* popup = dynamic_cast<PopupStoryChoices*>(node); popup && popup->isVisible())
                return popup;
        }
        return nullptr;
    }
    // Holders are numbered from 1, so index 0 is btn_Q1_node_1. The button has the same name in
    // every holder and must be searched for below its own.
    static engine::Node* answerButton(PopupStoryChoices* popup, int index) {
        engine::Node* holder = popup->findChild("//btn_Q1_node_" + std::to_string(index + 1));
        return holder ? holder->findChild("//btn_challenge_1") : nullptr;
    }
    void press(PopupStoryChoices* popup, int index) {
        tap(answerButton(popup, index));
        advance(0.6);  // the tap guard opens again
    }
    // Null stands for a scene already left, a message not made yet and a hidden one alike, so
    // waiting for null also works for the closing.
    PopupTutorial* successMessage() const {
        PopupTutorial* popup = quiz() ? quiz()->getPopupTutorial() : nullptr;
        return popup && popup->isVisible() ? popup : nullptr;
    }
};

// A quiz and its solution in both forms: the letter used in the script and the index used by the
// popup. They must agree, as "C" and 2 do.
struct QuizCase {
    const char* name;
    const char* correct;
    std::vector<std::string> answers;
    int correctIndex;
};

class TutorialQuizAnswerTest : public TutorialTalkSceneTest,
                               public ::testing::WithParamInterface<QuizCase> {};

TEST_P(TutorialQuizAnswerTest, OnlyTheCorrectAnswerIsTakenAndTheHandPointsAtIt) {
    const QuizCase& c = GetParam();
    // Replaces the fixture's quiz before the scene is opened, since the scene takes its correct
    // index and its choices from these tables.
    fillQuiz(c.correct, c.answers);
    TutorialTalkScene* scene = openQuiz();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getCorrectIndex(), c.correctIndex);
    // One tap leaves the opening line for the question, and the popup opens with that.
    next();
    PopupStoryChoices* popup = nullptr;
    ASSERT_TRUE(runUntil([&] { return (popup = openPopup()) != nullptr; }, 60));
    advance(1.0);  // past its entrance and its touch block
    for (int i = 0; i < static_cast<int>(c.answers.size()); ++i) {
        SCOPED_TRACE(i);
        auto arrows = [&] {
            int count = 0;
            answerButton(popup, i)->enumerateChildren("//tutorial_hand", [&](engine::Node*) {
                ++count;
                return false;
            });
            return count;
        };
        EXPECT_EQ(arrows(), i == c.correctIndex ? 1 : 0);
        // The right answer is left for after the loop, because taking it closes the popup that the
        // remaining wrong answers are tried on.
        if (i == c.correctIndex)
            continue;
        press(popup, i);
        EXPECT_TRUE(popup->isShown()) << "a wrong answer is not taken";
    }
    press(popup, c.correctIndex);
    EXPECT_FALSE(popup->isShown());
    EXPECT_EQ(scene->getSelectedIndex(), c.correctIndex);
    // The chosen letter ends the route id: answering "B" continues the script at 91.1.B.
    EXPECT_EQ(scene->getCurrentRouteId(), std::string("91.1.") + c.correct);
    EXPECT_EQ(effectsPlayed(SparvoChanceScene::kChoicesSound), 0)
        << "the tutorial plays no sounds of its own";
    EXPECT_EQ(effectsPlayed(SparvoChanceScene::kAnswerSound), 0);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialQuizAnswerTest,
                         ::testing::Values(QuizCase{"FirstOfTwo", "A", {"はい", "いいえ"}, 0},
                                           QuizCase{"SecondOfTwo", "B", {"はい", "いいえ"}, 1},
                                           QuizCase{"ThirdOfThree", "C", {"いち", "に", "さん"}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTalkSceneTest, TheRightAnswersMessageEndsTheTutorialInTheRoomWithAFever) {
    TutorialTalkScene* scene = openQuiz();
    ASSERT_NE(scene, nullptr);
    next();
    PopupStoryChoices* popup = nullptr;
    ASSERT_TRUE(runUntil([&] { return (popup = openPopup()) != nullptr; }, 60));
    advance(1.0);
    // Index 0 is the right one here, as the fixture's own quiz has "A" as its correct answer.
    press(popup, 0);
    next();  // the line that announces the right answer
    ASSERT_TRUE(runUntil([&] { return successMessage() != nullptr; }, 120));
    EXPECT_EQ(textOf(successMessage()), std::string(kMessages[4]) + "\n");
    // The quiz's earnedCount of 20 is added to the 90 points set in openQuiz. Points and talk
    // record are there while the message is still open, but the phase changes only when it closes.
    EXPECT_EQ(game().getPlayerInfo().carePoint, 110);
    EXPECT_TRUE(PlayerTalkDAO::getInstance()->hasRecord(1));
    EXPECT_EQ(game().getTutorialPhase(), GameData::kTutorialPhaseTalk);

    // The message lies over the talk screen: a tap reads it and closes it.
    advance(0.5);
    tapAt({320, 700});
    ASSERT_TRUE(runUntil([&] { return successMessage() == nullptr; }, 60));
    EXPECT_EQ(game().getTutorialPhase(), GameData::kTutorialPhaseAllCleared);
    EXPECT_EQ(storedPlayer().tutorialPhase, GameData::kTutorialPhaseAllCleared);
    EXPECT_EQ(game().getPlayerInfo().stageId, 3);
    EXPECT_TRUE(game().feverRequested);
    EXPECT_EQ(game().getPlayerInfo().talkCount, 0) << "the tutorial's quiz uses no chance";
    // A tap on the way out ends the script; it takes nothing back.
    tapAt({320, 700});
    ASSERT_TRUE(runUntil([&] { return runningType() == SceneKell::kSceneMain; }, 300));
    EXPECT_EQ(game().getTutorialPhase(), GameData::kTutorialPhaseAllCleared);
    // The quiz only requests the fever; isFever is expected once the main room has had this time
    // to run.
    advance(1.5);
    EXPECT_TRUE(game().isFever) << "the room starts the fever at its next fever tick";
    // Writes the player out, so that the stored copy shows whether stage 3 lasted through the
    // return to the room.
    game().updatePlayerInfo();
    EXPECT_EQ(storedPlayer().stageId, 3);
}

TEST_F(TutorialTalkSceneTest, TheScriptsEndFinishesTheQuizTalkAtStageThree) {
    TutorialTalkScene* scene = openQuiz();
    ASSERT_NE(scene, nullptr);
    // Calls the end of the script directly, with no answer given and no message read, so the phase
    // stops at quiz finished and not at all cleared.
    scene->onFinishedStory();
    EXPECT_TRUE(logged("[virtual void TutorialTalkScene::onFinishedStory()]"));
    EXPECT_EQ(game().getTutorialPhase(), GameData::kTutorialPhaseQuizFinished);
    const PlayerEntity stored = storedPlayer();
    // No explicit update comes before this, so the phase and the stage must have been stored by
    // the call itself.
    EXPECT_EQ(stored.tutorialPhase, GameData::kTutorialPhaseQuizFinished);
    EXPECT_EQ(stored.stageId, 3);
}

}  // namespace
