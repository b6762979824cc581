/*
 * Plays quiz talks through taps and ticks and checks what the player is left with. SetUp writes
 * the talks and their lines, whose route ids form a tree: the question at 101.1, its branches at
 * 101.1.A and 101.1.B. A typical test calls playQuiz to load the game state and open the scene,
 * answer to step to the popup and pick, and next for the lines after it. Results are read from the
 * player, the talk records, the log and the sounds played. The event flag and route must be set
 * before the scene is created, since its init settles the talk.
 */
#include <engine/ParticleSystem.h>

#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "Element/BaseNode.h"
#include "Element/PopupStoryChoices.h"
#include "Element/RoomPointGauge.h"
#include "Scene/SparvoChanceScene.h"
#include "TalkSceneFixture.h"

// A quiz talk: a right answer pays its points and records the talk, a wrong one pays nothing, and
// leaving uses one talk chance.
namespace {

class QuizTest : public TalkSceneFixture {
protected:
    void SetUp() override {
        TalkSceneFixture::SetUp();
        // The points of an N talk are paid as they stand; those of an E talk are a percentage of
        // the character's gauge, so the 10 of talk 3 pays 100 on a gauge of 1000. Stage 3 matches
        // the stage the fixture gives the player.
        auto talk = [](const char* id, const char* route, const char* answer, const char* points,
                       const char* type) {
            return Row{{"talkId", id},
                       {"stageId", "3"},
                       {"charaId", "1"},
                       {"routeId", route},
                       {"correctAnswer", answer},
                       {"rarity", "1"},
                       {"earnedCount", points},
                       {"type", type}};
        };
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableTalk,
                                       {talk("1", "101", "B", "30", "N"), talk("2", "102", "C", "40", "N"),
                                        talk("3", "901", "A", "10", "E"), talk("4", "103", "A", "20", "N"),
                                        talk("5", "104", "B", "20", "N")}));
        std::vector<Row> lines;
        // An opening line, the question, a wrong branch that ends, a right one that shares.
        auto addTalk = [&](const std::string& route, const std::vector<std::string>& answers, char right) {
            lines.push_back(line(route, "クイズだよ", {{"textbox_anim", "open"}}));
            Row question = line(route + ".1", "どれでしょう？");
            // Answer i fills choice_a, choice_b and so on, and its branch below ends in the
            // matching capital: index 1 of route 101 is choice_b and leads to 101.1.B.
            for (size_t i = 0; i < answers.size(); ++i)
                question[std::string("choice_") + char('a' + i)] = answers[i];
            lines.push_back(question);
            for (size_t i = 0; i < answers.size(); ++i) {
                const std::string branch = route + ".1." + char('A' + i);
                // A right branch gets two lines and a wrong one gets one. For route 104 the loop
                // only reaches 'A', so this never matches 'B' and no right branch is written.
                if (char('A' + i) == right) {
                    lines.push_back(line(branch, "正解！", {{"screen_effect", "twinkle"}}));
                    lines.push_back(line(branch + ".1", "またね", {{"textbox_anim", "share"}}));
                } else {
                    lines.push_back(line(branch, "ざんねん", {{"bg_effect", "quake"}}));
                }
            }
        };
        addTalk("101", {"夏", "春"}, 'B');
        addTalk("102", {"いち", "に", "さん"}, 'C');
        addTalk("901", {"はい", "いいえ"}, 'A');
        addTalk("103", {"これだけ"}, 'A');
        addTalk("104", {"これだけ"}, 'B');  // its right answer is never offered
        // One call for all the talks: fillLines numbers from 1 each time, so filling talk by talk
        // would repeat the ids.
        fillLines(sqliteDAO::kTableTalkDetail, lines);
    }
    // The quiz of that route, as the room opens it for an event item.
    SparvoChanceScene* playQuiz(const std::string& routeId, int64_t carePoint = 0) {
        initGame();
        changePlayer([&](PlayerEntity& player) { player.carePoint = carePoint; });
        game().isEventChance = true;
        game().eventChanceRouteId = routeId;
        return show<SparvoChanceScene>();
    }
    SparvoChanceScene* quiz() const { return dynamic_cast<SparvoChanceScene*>(running()); }
    PopupStoryChoices* openPopup() const {
        for (engine::Node* node : running()->getBaseNode()->getChildren()) {
            // A popup that is in the tree but hidden does not count, so null means that no
            // question is on screen.
            if (auto* popup = dynamic_cast<PopupStoryChoices*>(node); popup && popup->isVisible())
                return popup;
        }
        return nullptr;
    }
    // Steps to the question and picks an answer on the popup that shows it.
    void answer(int index) {
        next();
        PopupStoryChoices* popup = openPopup();
        ASSERT_NE(popup, nullptr);
        advance(1.0);  // past the popup's entrance and its touch block
        // The index counts from 0 and the node names from 1: answer(1) taps btn_Q1_node_2, choice
        // B. The buttons inside the answers share the name btn_challenge_1, so the search for one
        // starts at its holder.
        engine::Node* holder = popup->findChild("//btn_Q1_node_" + std::to_string(index + 1));
        ASSERT_NE(holder, nullptr);
        tap(holder->findChild("//btn_challenge_1"));
        advance(0.5);  // the popup closes, then hands over the answer
    }
    long sceneAfterTheWhiteOut(SceneKell* from) {
        runUntil([&] { return running() != from; });
        // The -1 keeps a scene that never left apart from a move to the story, because a quiz's
        // own type is kSceneStory too. The old scene may be gone by now, so its pointer is only
        // compared.
        return running() == from ? -1 : running()->getSceneType();
    }
    int talkChancesUsed() const { return game().getPlayerInfo().talkCount; }
    int countEffect(const char* file) const {
        const auto played = effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }
};

TEST_F(QuizTest, ARightAnswerPaysItsPointsRecordsTheTalkAndWaitsForTheCloseButton) {
    SparvoChanceScene* scene = playQuiz("101");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isFirstTime());
    // Opening the scene has used up the request that playQuiz made.
    EXPECT_FALSE(game().isEventChance);
    EXPECT_EQ(game().getScreen(), "chance_screen");
    answer(1);
    EXPECT_EQ(countEffect(SparvoChanceScene::kChoicesSound), 1);
    EXPECT_EQ(countEffect(SparvoChanceScene::kAnswerSound), 1);
    EXPECT_EQ(scene->getSelectedIndex(), 1);
    EXPECT_EQ(scene->getCurrentRouteId(), "101.1.B");
    // Passes the first line of the right branch; the points come with the share line after it, not
    // with the answer itself.
    next();
    advance(1.5);
    EXPECT_EQ(game().getPlayerInfo().carePoint, 30);
    EXPECT_EQ(game().getPlayerInfo().totalCarePoint, 30);
    EXPECT_TRUE(PlayerTalkDAO::getInstance()->hasRecord(1));
    // The gauge shows a percentage: 30 points of 1000 are 3.
    EXPECT_NEAR(scene->getPointGauge()->getShownValue(), 3.0f, 0.01f);
    EXPECT_EQ(commentText("Text_Fever")->getString(), "はじめて正解！");
    EXPECT_EQ(countEffect(SparvoChanceScene::kPointsSound), 1);
    // A wrong answer plays this sound as soon as its branch shows; a right one goes without it.
    EXPECT_EQ(countEffect(SparvoChanceScene::kClosingSound), 0);
    EXPECT_TRUE(comment("node_New")->isVisible());
    next();
    EXPECT_TRUE(scene->isFinished());
    EXPECT_TRUE(logged("正解！？: true"));
    // Time passes with no tap, to show that a finished right answer does not leave by itself and
    // has used no chance yet.
    advance(2.0);
    EXPECT_EQ(running(), scene);
    EXPECT_EQ(talkChancesUsed(), 0);
    engine::Node* close = find("//csb_story_sharenge_fudda")->findChild("//btn_challenge_2");
    tap(close);
    EXPECT_EQ(talkChancesUsed(), 1);
    advance(0.1);
    tap(close);  // during the white-out: the chance is used once
    EXPECT_EQ(talkChancesUsed(), 1);
    EXPECT_EQ(sceneAfterTheWhiteOut(scene), SceneKell::kSceneMain);
}

TEST_F(QuizTest, PointsShowRisingFromTheMiddleAndTheirSparkleStartsOnTheFifteenthFrame) {
    SparvoChanceScene* scene = playQuiz("101");
    answer(1);
    next();
    engine::Node* points = nullptr;
    // Polling each tick stops on the frame where the display appears, which is what the frame
    // count below is measured from.
    ASSERT_TRUE(runUntil([&] { return (points = find("//Text_Fever2")) != nullptr; }));
    EXPECT_EQ(dynamic_cast<engine::Text*>(points)->getString(), "+30pt");
    engine::Node* display = points->getParent();
    EXPECT_EQ(display->getPosition(), engine::Vec2(320, 566.5f));
    EXPECT_EQ(display->getLocalZOrder(), 50);
    ASSERT_NE(scene->getPointEffectParticle(), nullptr);
    // Fourteen frames at 60 a second: the particle exists but hangs on no parent and its sound is
    // silent. The single tick after this is the fifteenth frame, where both start.
    advance(14.0 / 60);
    EXPECT_EQ(scene->getPointEffectParticle()->getParent(), nullptr);
    EXPECT_EQ(countEffect(SparvoChanceScene::kPointsSound), 0);
    tick();
    EXPECT_EQ(scene->getPointEffectParticle()->getParent(), display);
    EXPECT_EQ(countEffect(SparvoChanceScene::kPointsSound), 1);
    EXPECT_TRUE(scene->getPointEffectParticle()->isAutoRemoveOnFinish());
    advance(2.0);
    EXPECT_EQ(find("//Text_Fever2"), nullptr);
}

TEST_F(QuizTest, ARightAnswerOnATalkPlayedBeforeShowsNoBadge) {
    // Stands for one earlier right answer, which the one below raises to a count of 2.
    PlayerTalkDAO::getInstance()->add(1);
    SparvoChanceScene* scene = playQuiz("101");
    EXPECT_FALSE(scene->isFirstTime());
    answer(1);
    next();
    advance(5.0);
    EXPECT_EQ(commentText("Text_Fever")->getString(), "正解！");
    EXPECT_FALSE(comment("node_New")->isVisible());
    EXPECT_EQ(game().getPlayerTalkCount(1), 2);
}

TEST_F(QuizTest, TheNewTalkBadgeIdlesEveryThreeSeconds) {
    playQuiz("101");
    answer(1);
    next();
    advance(1.0);  // the share box, then the badge's entrance
    engine::Node* badge = comment("node_New")->getChildByName("badge");
    int idles = 0;
    bool swollen = false;
    for (int i = 0; i < 60 * 8; ++i) {
        tick();
        // Counts only the upward crossing of 1.08, so a swell that lasts many frames is one idle.
        // With an animation of d seconds the idles start near 0, 3 + d and 6 + 2d; 480 ticks are 8
        // s, too short for a fourth at 9 + 3d.
        idles += !swollen && badge->getScale() > 1.08f;
        swollen = badge->getScale() > 1.08f;
    }
    EXPECT_EQ(idles, 3);  // its idle animation plays, then again 3 s after each end
}

TEST_F(QuizTest, AWrongAnswerPaysNothingAndLeavesAsSoonAsItsLastLineIsPassed) {
    SparvoChanceScene* scene = playQuiz("101");
    answer(0);
    EXPECT_EQ(scene->getCurrentRouteId(), "101.1.A");
    // The wrong branch has a single line, so the closing sound comes with it, before the tap that
    // leaves.
    EXPECT_EQ(countEffect(SparvoChanceScene::kClosingSound), 1);
    next();
    EXPECT_TRUE(logged("正解！？: false"));
    // The chance is used when leaving starts, before the next scene runs, and no close button is
    // needed.
    EXPECT_EQ(talkChancesUsed(), 1);
    EXPECT_EQ(game().getPlayerInfo().carePoint, 0);
    EXPECT_FALSE(PlayerTalkDAO::getInstance()->hasRecord(1));
    EXPECT_EQ(sceneAfterTheWhiteOut(scene), SceneKell::kSceneMain);
}

TEST_F(QuizTest, ThreeAnswersShowTheThreeAnswerPopup) {
    SparvoChanceScene* scene = playQuiz("102");
    next();
    EXPECT_EQ(scene->getOfferedChoices(), (std::vector<std::string>{"いち", "に", "さん"}));
    EXPECT_EQ(openPopup()->getCsb()->getName(), "pop_SparvoChanse_Q2");
    advance(1.0);
    // The three-answer popup names its answers btn_Q1_node_ as well, although its own name ends in
    // Q2.
    tap(openPopup()->findChild("//btn_Q1_node_3")->findChild("//btn_challenge_1"));
    advance(0.5);
    EXPECT_EQ(scene->getCurrentRouteId(), "102.1.C");
    EXPECT_TRUE(scene->getOfferedChoices().empty());
}

// An event talk earns its percentage of the character's gauge.
TEST_F(QuizTest, AnEventTalkEarnsAShareOfTheGauge) {
    playQuiz("901");
    answer(0);
    next();
    advance(1.0);
    EXPECT_EQ(game().getPlayerInfo().carePoint, 1000 * 10 / 100);
}

TEST_F(QuizTest, PointsThatCompleteAStoryPartLeadToTheStoryScene) {
    SparvoChanceScene* scene = playQuiz("101", 320);  // 32 %, and 30 more reach 35 %
    answer(1);
    next();
    advance(1.0);
    // 320 and 30 make 350 of 1000, which takes the gauge over the 33 % where the second part
    // opens.
    EXPECT_TRUE(scene->isPartChanged());
    next();
    tap(find("//csb_story_sharenge_fudda")->findChild("//btn_challenge_2"));
    EXPECT_EQ(sceneAfterTheWhiteOut(scene), SceneKell::kSceneStory);
}

TEST_F(QuizTest, AQuestionWithOneAnswerAsksItAloneOnTheTwoAnswerPopup) {
    SparvoChanceScene* scene = playQuiz("103");
    next();
    PopupStoryChoices* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCsb()->getName(), "pop_SparvoChanse_Q1");
    EXPECT_EQ(scene->getOfferedChoices(), (std::vector<std::string>{"これだけ"}));
    EXPECT_TRUE(popup->findChild("//btn_Q1_node_1")->isVisible());
    // The popup keeps a node for the second answer and hides it, so a test has to check
    // visibility, not presence.
    EXPECT_FALSE(popup->findChild("//btn_Q1_node_2")->isVisible());
    advance(1.0);
    tap(popup->findChild("//btn_Q1_node_1")->findChild("//btn_challenge_1"));
    advance(0.5);
    EXPECT_EQ(scene->getCurrentRouteId(), "103.1.A");
    next();
    advance(1.0);
    EXPECT_EQ(game().getPlayerInfo().carePoint, 20);
    next();
    EXPECT_TRUE(logged("正解！？: true"));
    // Being the only answer does not make it leave by itself: a right one still waits for the
    // close button.
    EXPECT_EQ(running(), scene);
}

TEST_F(QuizTest, AQuestionWithOneAnswerThatIsWrongLeaves) {
    SparvoChanceScene* scene = playQuiz("104");
    answer(0);
    EXPECT_EQ(scene->getCurrentRouteId(), "104.1.A");
    // The only answer is A while the talk's right one is B, so this tap passes the last line and
    // starts the way out.
    next();
    EXPECT_TRUE(logged("正解！？: false"));
    EXPECT_EQ(sceneAfterTheWhiteOut(scene), SceneKell::kSceneMain);
}

TEST_F(QuizTest, WithoutATalkTheSceneIsNotBuiltAndSaysWhy) {
    initGame();
    game().isEventChance = true;
    // No talk has this route, so init fails and create gives null instead of a scene.
    game().eventChanceRouteId = "0";
    EXPECT_EQ(SparvoChanceScene::create(), nullptr);
    // The whole list is compared, so a second report to the host would fail the test as well.
    EXPECT_EQ(scripted.argsOf("sendEvent"),
              (std::vector<host::HostArgs>{{"crash - no sparvo chance", "no_sparvo_chance", "0"}}));
    EXPECT_EQ(scripted.argsOf("sendAdbrixEvent"),
              (std::vector<host::HostArgs>{{"crash - no sparvo chance", 0}}));
    EXPECT_TRUE(logged("Classes/Scene/SparvoChanceScene.cpp function:init line:"));
    EXPECT_EQ(talkChancesUsed(), 0);
}

TEST_F(QuizTest, WithoutAnEventItemTheTalkIsDrawnForTheCharacterAndStage) {
    // Leaves one talk in the table, so the draw can have only one result; the lines of route 102
    // are still there from SetUp.
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableTalk, {{{"talkId", "2"},
                                                            {"stageId", "3"},
                                                            {"charaId", "1"},
                                                            {"routeId", "102"},
                                                            {"correctAnswer", "C"},
                                                            {"rarity", "1"},
                                                            {"earnedCount", "40"},
                                                            {"type", "N"}}}));
    initGame();
    SparvoChanceScene* scene = show<SparvoChanceScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getRouteId(), "102");
    EXPECT_EQ(scene->getTalk().talkId, 2);
}

}  // namespace
