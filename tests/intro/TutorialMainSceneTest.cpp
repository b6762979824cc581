/*
 * Plays the tutorial room's three lessons, item, mood and talk, and checks what the room allows
 * meanwhile. A parameterised test stores a phase, loads the game, enters the room, reads the
 * opening message and then runs the lesson through a member function pointer. Each lesson method
 * performs the player's part and checks the room on the way; the test then compares the phase in
 * memory and in storage. The remaining tests cover the reset at the start, the permitted
 * destinations, the big arrow and the listener's card.
 */
#include <cmath>

#include "Element/PopupChallengeSparvoChance.h"
#include "TutorialFixture.h"

namespace {

using engine::Vec2;

// The lessons are public because the parameter table, which stands outside the class, takes their
// addresses. A failing ASSERT inside a lesson returns from that lesson only; the test that called
// it goes on to its phase checks.
class TutorialMainSceneTest : public TutorialFixture {
public:
    // One item at (268, 452), untouchable until its message has been read; then the hand points
    // at it and the player removes it.
    void itemLesson() {
        // The item case is stored with stage 1, so finding 2 here shows that the stage was raised
        // on the way into the lesson.
        EXPECT_EQ(game().getPlayerInfo().stageId, 2);
        ASSERT_EQ(itemNodes().size(), 1u);
        Item* item = itemNodes().front();
        EXPECT_EQ(item->getTag(), tutorial()->getFirstItemTag());
        EXPECT_EQ(item->getItemEntity().itemId, 1);
        ASSERT_EQ(items().getMainSceneItemList().size(), 1u);
        const MainSceneItemDTO entry = items().getMainSceneItemList().front();
        EXPECT_EQ(Vec2(entry.x, entry.y), Vec2(268, 452));
        // An item lower on the screen gets a higher order and is drawn in front. Here it is 684.
        EXPECT_EQ(entry.ZOrder, 1133 - 452 + 3);
        EXPECT_FALSE(item->getTouchArea()->isTouchEnabled());
        EXPECT_FALSE(arrowShown(item->getIconArrow()));
        // Reading message 1 is what unlocks the item: the arrow and the touch area are both off
        // before it and on after it.
        ASSERT_TRUE(readMessage(1, 1.5));
        EXPECT_TRUE(arrowShown(item->getIconArrow()));
        EXPECT_TRUE(item->getTouchArea()->isTouchEnabled());
        ASSERT_TRUE(tend(item));
    }
    // Eight items where the room's design puts them; the seventh removed changes nothing.
    void moodLesson() {
        // Positions in design units, not in the room's own. Each is scaled by 0.67 and raised by
        // 50, so (200, 750) lands at (134, 552.5).
        const std::vector<Vec2> design = {{200, 750}, {450, 450}, {300, 500}, {400, 600},
                                          {650, 500}, {700, 700}, {100, 400}, {850, 650}};
        const std::vector<MainSceneItemDTO> list = items().getMainSceneItemList();
        ASSERT_EQ(list.size(), design.size());
        for (size_t i = 0; i < design.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list[i].itemId, 1);
            EXPECT_FLOAT_EQ(list[i].x, static_cast<float>(design[i].x * 0.67));
            EXPECT_FLOAT_EQ(list[i].y, static_cast<float>(50 + design[i].y * 0.67));
            // The order comes from the design y before scaling, unlike the single item of the
            // first lesson, whose order follows its final y. For the first entry it is 1133 - 750
            // + 3 = 386.
            EXPECT_EQ(list[i].ZOrder, static_cast<int>(1133 - design[i].y + 3));
            EXPECT_TRUE(items().hasMainSceneItem(list[i].tag));
        }
        std::vector<Item*> nodes = itemNodes();
        ASSERT_EQ(nodes.size(), 8u);
        // Stops one short of the end, so seven items are tended and the eighth is left.
        for (size_t i = 0; i + 1 < nodes.size(); ++i)
            ASSERT_TRUE(tend(nodes[i]));
        // Two seconds give a message or a phase change time to appear if the seventh item had
        // wrongly ended the lesson.
        advance(2.0);
        EXPECT_EQ(game().getTutorialPhase(), GameData::kTutorialPhaseMood);
        EXPECT_EQ(message(), nullptr);
        ASSERT_TRUE(tend(nodes.back()));
    }
    // Items left untouchable, the hand at the talk button, which works whatever the count; it
    // leads through the quiz offer to the quiz talk.
    void talkLesson() {
        // The leftover item added by the test gives this loop something to check.
        for (Item* item : itemNodes())
            EXPECT_FALSE(item->getTouchArea()->isTouchEnabled());
        TutorialMainScene* room = tutorial();
        EXPECT_TRUE(arrowShown(room->getIconArrow()));
        engine::Button* talk = room->getRoomFooter()->getButtonTalk();
        EXPECT_TRUE(talk->isEnabled());
        // The fingertip, the middle of the hand picture's top edge as drawn, lies on the button.
        const engine::Node* hand = room->getIconArrow()->getChildren().front()->getChildByName("hand");
        ASSERT_NE(hand, nullptr);
        const engine::Size handSize = hand->getContentSize();
        // The point goes from the hand's space to world space and on into the button's own space.
        // There the button is a plain rectangle from (0, 0) to its content size, whatever the
        // position or scale of the two nodes.
        const Vec2 fingertip =
            talk->convertToNodeSpace(hand->convertToWorldSpace(Vec2(handSize.width / 2, handSize.height)));
        EXPECT_TRUE(engine::Rect(0, 0, talk->getContentSize().width, talk->getContentSize().height)
                        .containsPoint(fingertip))
            << fingertip.x << ", " << fingertip.y;
        tap(talk);
        PopupChallengeSparvoChance* offer = room->getPopupChallengeSparvoChance();
        ASSERT_TRUE(runUntil([&] { return offer->isShown(); }, 30));
        advance(0.6);
        tap(offer->getButton(PopupChallengeSparvoChance::kButtonChallenge));
        // tutorial() turning null means that the room has been left, which is why this case has no
        // next message.
        ASSERT_TRUE(runUntil([&] { return tutorial() == nullptr; }, 60));
    }
};

struct PhaseCase {
    const char* name;
    GameData::kTutorialPhase phase;
    int message;   // the kind that opens the lesson
    double delay;  // seconds before it
    void (TutorialMainSceneTest::*lesson)();
    // For the talk lesson this is the same phase it began with: going off to the quiz does not
    // move the phase on.
    GameData::kTutorialPhase after;
    int nextMessage;  // the next lesson's opening, -1 when the room is left
};

class TutorialPhaseTest : public TutorialMainSceneTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(TutorialPhaseTest, EachPhaseOpensWithItsMessageTeachesItsLessonAndLeavesForTheNext) {
    const PhaseCase& c = GetParam();
    // The columns are written to storage first and reach the game through loadGame(), so the room
    // starts from saved state as it would after a launch.
    setPlayerColumn("tutorialPhase", std::to_string(c.phase));
    setPlayerColumn("stageId", c.phase == GameData::kTutorialPhaseItem ? "1" : "2");
    loadGame();
    // A leftover item: the item lesson clears the room, the talk lesson makes it untouchable.
    const bool leftover = c.phase != GameData::kTutorialPhaseMood;
    if (leftover)
        addWaitingItem(kCharaItem);
    TutorialMainScene* room = enterTutorial();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getSceneType(), SceneKell::kSceneTutorialMain);
    // The item phase clears the leftover and the mood phase had none, so only the talk phase shows
    // one node.
    EXPECT_EQ(itemNodes().size(), leftover && c.phase != GameData::kTutorialPhaseItem ? 1u : 0u);
    EXPECT_FALSE(room->getRoomFooter()->getButtonTalk()->isEnabled()) << "whatever the count";

    // Brackets the delay from both sides: for 1.0 seconds there is no message at 0.9 and there
    // must be one at 1.1.
    advance(c.delay - 0.1);
    EXPECT_EQ(message(), nullptr);
    advance(0.2);
    ASSERT_TRUE(readMessage(c.message, 0.1));
    (this->*c.lesson)();
    tick();
    EXPECT_EQ(game().getTutorialPhase(), c.after);
    EXPECT_EQ(storedPlayer().tutorialPhase, c.after) << "written at once";
    if (c.nextMessage >= 0) {
        EXPECT_NE(tutorial(), nullptr);
        EXPECT_TRUE(readMessage(c.nextMessage));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialPhaseTest,
    ::testing::Values(PhaseCase{"Item", GameData::kTutorialPhaseItem, 0, 1.0,
                                &TutorialMainSceneTest::itemLesson, GameData::kTutorialPhaseMood, 2},
                      PhaseCase{"Mood", GameData::kTutorialPhaseMood, 2, 1.0,
                                &TutorialMainSceneTest::moodLesson, GameData::kTutorialPhaseTalk, 3},
                      PhaseCase{"Talk", GameData::kTutorialPhaseTalk, 3, 1.5,
                                &TutorialMainSceneTest::talkLesson, GameData::kTutorialPhaseTalk, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialMainSceneTest, TheItemLessonStartsFromNoPointsAndAnEmptyRoom) {
    changePlayer([](PlayerEntity& p) {
        p.carePoint = 120;
        p.totalCarePoint = 340;
        p.careCount = 3;
        p.totalCareCount = 7;
    });
    addWaitingItem(kCharaItem);
    enterTutorial();
    EXPECT_TRUE(items().getMainSceneItemList().empty());
    // Checks the copy in memory and the stored row alike, so a reset that was never saved would
    // fail.
    for (const PlayerEntity& p : {game().getPlayerInfo(), storedPlayer()}) {
        EXPECT_EQ(p.carePoint, 0);
        EXPECT_EQ(p.totalCarePoint, 0);
        EXPECT_EQ(p.careCount, 0);
    }
    EXPECT_EQ(game().getPlayerInfo().totalCareCount, 0);
    // The lesson's item earns its points as any other.
    ASSERT_TRUE(readMessage(0));
    ASSERT_TRUE(readMessage(1));
    ASSERT_TRUE(tend(itemNodes().front()));
    // The points were reset to 0, so 10 is what this one item earned; without the reset it would
    // be 130.
    EXPECT_EQ(game().getPlayerInfo().carePoint, 10);
}

TEST_F(TutorialMainSceneTest, NoStoryNoAlbumAndNoItemsFromTheClockDuringTheTutorial) {
    changePlayer([](PlayerEntity& p) {
        p.stageId = 3;  // as the quiz leaves it, before the room is left
        p.carePoint = 340;
    });
    setPlayerColumn("tutorialPhase", "1");
    // The pointer is kept to show at the end that the very same room is still running, not a new
    // one of the same type.
    TutorialMainScene* room = enterTutorial();
    tap(room->getButton(MainScene::kButtonAlbum));
    advance(30.0);
    EXPECT_EQ(tutorial(), room);
    EXPECT_EQ(room->getTalkCurtain(), nullptr);
    EXPECT_EQ(items().getMainSceneItemNum(), 0);
}

TEST_F(TutorialMainSceneTest, MovesToTheRoomAndTheAlbumAndRefusesAnyOtherDestination) {
    struct Case {
        long destination;
        long reached;
    };
    for (const Case& c : {Case{SceneKell::kSceneMain, SceneKell::kSceneMain},
                          Case{SceneKell::kSceneAlbum, SceneKell::kSceneAlbum}}) {
        SCOPED_TRACE(c.destination);
        TutorialMainScene* room = enterTutorial();
        // Drops the lines of the round before, so the match below can come only from this move.
        clearLog();
        room->moveScene(c.destination);
        EXPECT_TRUE(logged("[virtual void TutorialMainScene::onMoveScene(long int)]"));
        advance(0.1);
        EXPECT_EQ(runningType(), c.reached) << "the fade shows the new scene at once";
        advance(0.3);
    }
    TutorialMainScene* room = enterTutorial();
    room->moveScene(SceneKell::kSceneStory);
    tick();
    EXPECT_TRUE(logged("Scene/TutorialMainScene.cpp function:onMoveScene line:155"));
    EXPECT_EQ(tutorial(), room);
    EXPECT_FALSE(room->isMoving());
}

TEST_F(TutorialMainSceneTest, TheBigArrowIsMadeOnceAndStandsOverTheRoom) {
    TutorialMainScene* room = enterTutorial();
    // Hiding before the first show must neither fail nor create the arrow.
    room->hideBigIconArrow();
    EXPECT_EQ(room->getBigIconArrow(), nullptr);
    room->showBigIconArrow();
    IconArrow* arrow = room->getBigIconArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrowShown(arrow));
    EXPECT_FLOAT_EQ(arrow->getScale(), 1.5f);
    EXPECT_EQ(arrow->getPosition(), Vec2(420, 600));
    EXPECT_EQ(arrow->getParent(), room->getBaseNode());
    EXPECT_EQ(arrow->getLocalZOrder(), MainScene::getZorder(static_cast<MainScene::kZOrder>(20)));
    room->hideBigIconArrow();
    EXPECT_FALSE(arrowShown(arrow));
    room->showBigIconArrow();
    // Showing it again brings back the node made the first time instead of adding a second.
    EXPECT_EQ(room->getBigIconArrow(), arrow);
}

TEST_F(TutorialMainSceneTest, AListenersCardShowsOnlyBetweenTheItemLessonsMessagesAndClosingItMovesOn) {
    TutorialMainScene* room = enterTutorial();
    ItemEntity listener;
    game().getItemEntityById(kListener, listener);
    game().pendingListenerItems = {listener};
    // Half a second is still before message 0, which is due after one second, so the card is
    // refused and the pending listener stays in the queue for the later try.
    advance(0.5);
    EXPECT_EQ(room->getSubStep(), 1);
    room->showPopupListenerIfPossible();
    EXPECT_EQ(room->getPopupListener(), nullptr);

    ASSERT_TRUE(readMessage(0));
    EXPECT_EQ(room->getSubStep(), 3);
    room->showPopupListenerIfPossible();
    // Holds a reference of its own, so the card can still be asked for its parent after the room
    // has let go of it.
    engine::RefPtr<engine::Node> card(room->getPopupListener());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getParent(), room->getBaseNode());
    // Showing the card uses up the queue, but the step stays at 3 until the card is closed.
    EXPECT_TRUE(game().pendingListenerItems.empty());
    EXPECT_EQ(room->getSubStep(), 3);
    room->closePopupListener();
    // The room forgets the card at once; that the node has left its parent is checked only after
    // step 4 is reached.
    EXPECT_EQ(room->getPopupListener(), nullptr);
    ASSERT_TRUE(runUntil([&] { return room->getSubStep() == 4; }, 120));
    EXPECT_EQ(card->getParent(), nullptr);
}

}  // namespace
