/*
 * Exercises the shared behaviour of the game's screens through a bare scene that records the moves
 * it is told to make. Covered are the guard against a second move, the timer that saves and
 * refreshes items, the video events, the return to the foreground and the size of the base node.
 * The timer leaves its traces in the log, so its tests clear the log after the scene is up and
 * then count two fixed lines, which must match the logged text exactly.
 */
#include <engine/Director.h>

#include "Data/GameData.h"
#include "Element/BaseNode.h"
#include "GameFixture.h"
#include "SceneKell.h"

namespace {

struct TestScene : SceneKell {
    explicit TestScene(long type) { setSceneType(type); }
    // Reached only by moves that pass the guard, so the list shows in order what was let through.
    void onMoveScene(long destination) override { moves.push_back(destination); }
    std::vector<long> moves;
};

class SceneKellTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch();
    }
    // The game wraps every scene in a plain scene, as the real scenes do.
    TestScene* show(long type, float fade = 0) {
        auto* scene = engine::createAutoreleased<TestScene>(type);
        engine::Scene* wrapper = engine::Scene::create();
        wrapper->addChild(scene);
        director()->replaceScene(wrapper, fade);
        // One frame lets the replacement take effect. With a fade of 0.25 the transition is still
        // running afterwards, which the video listener test needs.
        tick();
        return scene;
    }
    static constexpr const char* kSaveLine = "画面遷移直後（updateTimer開始直後）にDB更新";
    static constexpr const char* kItemListLine = "発生可能なアイテムリスト情報を更新";
};

TEST_F(SceneKellTest, MoveGuardLetsOneMoveThroughAndMoveZeroLeavesItOpen) {
    TestScene* scene = show(SceneKell::kSceneMain);
    scene->moveScene(0);
    EXPECT_FALSE(scene->isMoving());
    // This move closes the guard, so the story move right after it never reaches onMoveScene. Only
    // cancelMoveScene lets the next one through.
    scene->moveScene(SceneKell::kSceneAlbum);
    scene->moveScene(SceneKell::kSceneStory);
    EXPECT_EQ(scene->moves, (std::vector<long>{0, SceneKell::kSceneAlbum}));
    scene->cancelMoveScene();
    scene->moveScene(SceneKell::kSceneStory);
    EXPECT_EQ(scene->moves.back(), SceneKell::kSceneStory);
}

TEST_F(SceneKellTest, SavesOnTheFirstTimerTickThenEveryFifth) {
    show(SceneKell::kSceneMain);
    clearLog();
    advance(1.0);
    EXPECT_EQ(countLogged(kSaveLine), 1);
    EXPECT_EQ(countLogged(kItemListLine), 1);
    // Five seconds in, still without a second save: the saves come at seconds 1 and 6, not at
    // multiples of five.
    advance(4.0);
    EXPECT_EQ(countLogged(kSaveLine), 1);
    advance(1.0);
    EXPECT_EQ(countLogged(kSaveLine), 2);
    // 1 + 4 + 1 + 54 = 60 seconds, one short of the next item refresh, which comes at 61.
    advance(54.0);
    EXPECT_EQ(countLogged(kItemListLine), 1);
    advance(1.0);
    EXPECT_EQ(countLogged(kItemListLine), 2);
}

struct TimerCase {
    long type;
    bool saves;
    bool refreshesItems;
};

class SceneTimerTest : public SceneKellTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SceneTimerTest, TimerRunsPerSceneType) {
    show(GetParam().type);
    clearLog();
    // One second is enough, since a scene that saves or refreshes items does so on its first timer
    // tick.
    advance(1.0);
    EXPECT_EQ(logged(kSaveLine), GetParam().saves);
    EXPECT_EQ(logged(kItemListLine), GetParam().refreshesItems);
}

// Three outcomes occur: no work at all, saving alone, and saving with the item refresh. No type
// refreshes items without saving.
INSTANTIATE_TEST_SUITE_P(Types, SceneTimerTest,
                         ::testing::Values(TimerCase{SceneKell::kSceneLogo, false, false},
                                           TimerCase{SceneKell::kScenePrologue, true, false},
                                           TimerCase{SceneKell::kSceneTutorialMain, true, false},
                                           TimerCase{SceneKell::kSceneMain, true, true},
                                           TimerCase{SceneKell::kSceneAlbum, true, true},
                                           TimerCase{10, false, false}),
                         [](const auto& info) { return "type" + std::to_string(info.param.type); });

TEST_F(SceneKellTest, VideoListenersMoveToTheEnteringSceneDuringAFade) {
    TestScene* room = show(SceneKell::kSceneMain);
    bool roomClosed = false, albumClosed = false;
    room->setVideoClosedHook([&] { roomClosed = true; });
    TestScene* album = show(SceneKell::kSceneAlbum, 0.25f);
    album->setVideoClosedHook([&] { albumClosed = true; });
    ASSERT_TRUE(director()->isInTransition());
    auto* dispatcher = director()->getEventDispatcher();
    // The room still exists during the fade, so each event would have two listeners if the
    // entering scene did not take over.
    for (const char* name : SceneKell::kVideoEventNames) EXPECT_EQ(dispatcher->countCustomEventListeners(name), 1u);

    dispatcher->dispatchCustomEvent("adstirVideoOnFinished");
    EXPECT_FALSE(albumClosed);  // the hook runs on a later frame
    tick();
    EXPECT_TRUE(albumClosed);
    EXPECT_FALSE(roomClosed);
}

TEST_F(SceneKellTest, RewardOutsideTheQuizSetsVideoRewarded) {
    show(SceneKell::kSceneMain);
    GameData* gameData = GameData::getInstance();
    director()->getEventDispatcher()->dispatchCustomEvent("adstirVideoOnReward");
    EXPECT_TRUE(gameData->videoRewarded);
    EXPECT_FALSE(gameData->videoRewardedInQuiz);
    // The reward came first, so finishing must not count as finished without a reward, though the
    // video is marked as answered either way.
    director()->getEventDispatcher()->dispatchCustomEvent("adstirVideoOnFinished");
    EXPECT_FALSE(gameData->isVideoFinishedWithoutReward);
    EXPECT_TRUE(gameData->isVideoAnswered);
}

TEST_F(SceneKellTest, ForegroundRemovesTheLoadingNodeAndRunsTheResumeHook) {
    TestScene* scene = show(SceneKell::kSceneMain);
    engine::Node* loading = engine::Node::create();
    scene->addChild(loading);
    scene->setLoadingNode(loading);
    int resumed = 0;
    scene->setResumeHook([&] { ++resumed; });
    goBackground();
    goForeground();
    EXPECT_EQ(resumed, 0);  // loading until the server time answers
    EXPECT_EQ(scene->getLoadingNode(), loading);
    tick();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(scene->getLoadingNode(), nullptr);
    // Proves that the loading node was really taken off the scene and not just forgotten by
    // getLoadingNode.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SceneKellTest, ForegroundListenersGoWithTheScene) {
    TestScene* first = show(SceneKell::kSceneMain);
    int firstResumed = 0;
    first->setResumeHook([&] { ++firstResumed; });
    show(SceneKell::kSceneAlbum);
    goBackground();
    goForeground();
    // The resume hook of a live scene runs on this frame, as the test above shows; without it the
    // check would pass too early to mean anything.
    tick();
    EXPECT_EQ(firstResumed, 0);
}

TEST_F(SceneKellTest, BaseNodeHeightIsTheScreenIn640WideUnits) {
    // Set before the scene is made, so that its base node is measured against this resolution.
    director()->getOpenGLView()->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::ShowAll);
    TestScene* scene = show(SceneKell::kSceneMain);
    BaseNode* base = scene->getBaseNode();
    EXPECT_FLOAT_EQ(base->getRect().size.width, 640);
    // The width is fixed at 640, so the height follows from the screen's shape: 1920 * 640 / 1080
    // = 1137.78. The scale of 1080 / 640 = 1.6875 brings both back to screen size.
    EXPECT_NEAR(base->getRect().size.height, 1137.78, 0.01);
    EXPECT_FLOAT_EQ(base->getScale(), 1080.0f / 640.0f);
    EXPECT_EQ(base->getPosTopLeft(), engine::Vec2(0, base->getRect().size.height));
}

}  // namespace
