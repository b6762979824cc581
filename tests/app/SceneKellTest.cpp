/*
 * Checks what a SceneKell does around its own content: guarding scene moves, saving on a timer,
 * following video events, resuming after the background and setting the volumes. The fixture
 * launches the app, and show then puts a TestScene inside a plain wrapper scene and runs a frame.
 * Time is moved by tick and advance, and results are read from log lines, from hooks set on the
 * scene, or from the shared GameData and AudioEngine. Because those two are shared, tests that
 * depend on their values set them first.
 */
#include <engine/AudioEngine.h>
#include <engine/Director.h>

#include "Data/GameData.h"
#include "Element/BaseNode.h"
#include "GameFixture.h"
#include "SceneKell.h"
#include "Utils/SoundManager.h"

namespace {

// Records the destinations it is given and goes nowhere, so a test can see which moves got past
// the guard while the scene stays up.
struct TestScene : SceneKell {
    explicit TestScene(long type) { setSceneType(type); }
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
        // The tick lets the director act on the replacement before the scene is handed back. With
        // a fade above zero the transition is still running at that point.
        auto* scene = engine::createAutoreleased<TestScene>(type);
        engine::Scene* wrapper = engine::Scene::create();
        wrapper->addChild(scene);
        director()->replaceScene(wrapper, fade);
        tick();
        return scene;
    }
    static constexpr const char* kSaveLine = "画面遷移直後（updateTimer開始直後）にDB更新";
    static constexpr const char* kItemListLine = "発生可能なアイテムリスト情報を更新";
};

// Move 0 reaches onMoveScene but leaves the guard open. The album move closes it, so the story
// move after it is dropped and the record reads 0, album. After cancelMoveScene the same story
// move gets through.
TEST_F(SceneKellTest, MoveGuardLetsOneMoveThroughAndMoveZeroLeavesItOpen) {
    TestScene* scene = show(SceneKell::kSceneMain);
    scene->moveScene(0);
    EXPECT_FALSE(scene->isMoving());
    scene->moveScene(SceneKell::kSceneAlbum);
    scene->moveScene(SceneKell::kSceneStory);
    EXPECT_EQ(scene->moves, (std::vector<long>{0, SceneKell::kSceneAlbum}));
    scene->cancelMoveScene();
    scene->moveScene(SceneKell::kSceneStory);
    EXPECT_EQ(scene->moves.back(), SceneKell::kSceneStory);
}

// Counted from the cleared log, the saves fall at 1 and 6 seconds, with none at 5. The item list
// is refreshed at 1 second, not again by 60, and for the second time at 61.
TEST_F(SceneKellTest, SavesOnTheFirstTimerTickThenEveryFifth) {
    show(SceneKell::kSceneMain);
    clearLog();
    advance(1.0);
    EXPECT_EQ(countLogged(kSaveLine), 1);
    EXPECT_EQ(countLogged(kItemListLine), 1);
    advance(4.0);
    EXPECT_EQ(countLogged(kSaveLine), 1);
    advance(1.0);
    EXPECT_EQ(countLogged(kSaveLine), 2);
    advance(54.0);
    EXPECT_EQ(countLogged(kItemListLine), 1);
    advance(1.0);
    EXPECT_EQ(countLogged(kItemListLine), 2);
}

// Which of the two log lines the first timer second should write for a scene type. The prologue,
// for one, saves but does not refresh the item list.
struct TimerCase {
    long type;
    bool saves;
    bool refreshesItems;
};

class SceneTimerTest : public SceneKellTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SceneTimerTest, TimerRunsPerSceneType) {
    show(GetParam().type);
    clearLog();
    advance(1.0);
    EXPECT_EQ(logged(kSaveLine), GetParam().saves);
    EXPECT_EQ(logged(kItemListLine), GetParam().refreshesItems);
}

INSTANTIATE_TEST_SUITE_P(Types, SceneTimerTest,
                         ::testing::Values(TimerCase{SceneKell::kSceneLogo, false, false},
                                           TimerCase{SceneKell::kScenePrologue, true, false},
                                           TimerCase{SceneKell::kSceneTutorialMain, true, false},
                                           TimerCase{SceneKell::kSceneMain, true, true},
                                           TimerCase{SceneKell::kSceneAlbum, true, true},
                                           TimerCase{SceneKell::kSceneWithoutTimer, false, false}),
                         [](const auto& info) { return "type" + std::to_string(info.param.type); });

TEST_F(SceneKellTest, VideoListenersMoveToTheEnteringSceneDuringAFade) {
    TestScene* room = show(SceneKell::kSceneMain);
    bool roomClosed = false, albumClosed = false;
    room->setVideoClosedHook([&] { roomClosed = true; });
    TestScene* album = show(SceneKell::kSceneAlbum, 0.25f);
    album->setVideoClosedHook([&] { albumClosed = true; });
    ASSERT_TRUE(director()->isInTransition());
    auto* dispatcher = director()->getEventDispatcher();
    // Both scenes are alive during the fade, so a count of one per event means that the leaving
    // scene has already given up its listeners.
    for (const char* name : SceneKell::kVideoEventNames)
        EXPECT_EQ(dispatcher->countCustomEventListeners(name), 1u);

    dispatcher->dispatchCustomEvent("adstirVideoOnFinished");
    EXPECT_FALSE(albumClosed);  // the hook runs on a later frame
    tick();
    EXPECT_TRUE(albumClosed);
    EXPECT_FALSE(roomClosed);
}

TEST_F(SceneKellTest, RewardOutsideTheQuizSetsVideoRewarded) {
    show(SceneKell::kSceneMain);
    GameData* gameData = GameData::getInstance();
    // The reward has to come before the finished event here: it is what keeps
    // isVideoFinishedWithoutReward false when the video ends.
    director()->getEventDispatcher()->dispatchCustomEvent("adstirVideoOnReward");
    EXPECT_TRUE(gameData->videoRewarded);
    EXPECT_FALSE(gameData->videoRewardedInQuiz);
    director()->getEventDispatcher()->dispatchCustomEvent("adstirVideoOnFinished");
    EXPECT_FALSE(gameData->isVideoFinishedWithoutReward);
    EXPECT_TRUE(gameData->isVideoAnswered);
}

TEST_F(SceneKellTest, ForegroundRemovesTheLoadingNodeAndRunsTheResumeHook) {
    TestScene* scene = show(SceneKell::kSceneMain);
    engine::Node* loading = engine::Node::create();
    // The scene is told of the loading node separately from having it as a child, so the end of
    // the test checks both the pointer and the child count.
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
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SceneKellTest, ForegroundListenersGoWithTheScene) {
    TestScene* first = show(SceneKell::kSceneMain);
    int firstResumed = 0;
    first->setResumeHook([&] { ++firstResumed; });
    show(SceneKell::kSceneAlbum);
    goBackground();
    goForeground();
    // The resume hook runs a frame after the return, as the test above shows. Without this tick
    // the zero would prove nothing.
    tick();
    EXPECT_EQ(firstResumed, 0);
}

TEST_F(SceneKellTest, BaseNodeHeightIsTheScreenIn640WideUnits) {
    // Set before the scene is built, since the base node is sized from it: 1920 / 1080 * 640 gives
    // 1137.78, and the scale is 1080 / 640 = 1.6875.
    director()->getOpenGLView()->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::ShowAll);
    TestScene* scene = show(SceneKell::kSceneMain);
    BaseNode* base = scene->getBaseNode();
    EXPECT_FLOAT_EQ(base->getRect().size.width, 640);
    EXPECT_NEAR(base->getRect().size.height, 1137.78, 0.01);
    EXPECT_FLOAT_EQ(base->getScale(), 1080.0f / 640.0f);
    EXPECT_EQ(base->getPosTopLeft(), engine::Vec2(0, base->getRect().size.height));
}

// The three switches and two ids go into the rule, and the last four numbers are the volumes
// expected out of it.
struct VolumeCase {
    const char* name;
    int playerId;
    bool bgm, se, voice;
    int settingId;
    float effects, seGain, voiceGain, music;
};

class SceneVolumeTest : public SceneKellTest, public ::testing::WithParamInterface<VolumeCase> {};

// The gains are read back by playing with every switch on; the rule sees the case's switches.
TEST_P(SceneVolumeTest, VolumesFollowTheSwitchesAndTheMasterSetting) {
    const VolumeCase& c = GetParam();
    PlayerSettingEntity everythingOn;
    everythingOn.id = 1;
    GameData::getInstance()->setPlayerSettingInfo(everythingOn);
    SoundManager* sound = SoundManager::getInstance();
    // Puts -1 in both gains beforehand, so a gain that setSoundVolume does not touch can be told
    // from one it sets to 0.
    sound->setVolumeSE(-1);
    sound->setVolumeVoice(-1);

    // This setting is passed to the rule but not stored in GameData, so the case's switches cannot
    // silence the two sounds played below.
    PlayerSettingEntity player;
    player.id = c.playerId;
    player.bgm = c.bgm;
    player.se = c.se;
    player.voice = c.voice;
    SettingEntity master;
    // With settingId 0 the volumes that follow must be ignored: the row noMaster expects 0.5 for
    // effects and 0.4 for music, not 0.6 and 0.7.
    master.settingId = c.settingId;
    master.volume_bgm = 0.7f;
    master.volume_se = 0.6f;
    master.volume_voice = 0.9f;
    SceneKell::setSoundVolume(player, master);

    auto* audio = engine::AudioEngine::getInstance();
    sound->playSE("se.txt");
    sound->playVoice("voice.txt");
    // The last two entries are the sound effect and then the voice, in the order they were played.
    // Counting from the end leaves out whatever was recorded earlier.
    const auto& effects = audio->getRecord().effects;
    ASSERT_GE(effects.size(), 2u);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effects);
    EXPECT_FLOAT_EQ(effects[effects.size() - 2].gain, c.seGain);
    EXPECT_FLOAT_EQ(effects.back().gain, c.voiceGain);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.music);
    EXPECT_FLOAT_EQ(SceneKell::getBGMVolume(player, master), c.music);
}

// -1 marks a gain the rule leaves alone.
INSTANTIATE_TEST_SUITE_P(
    Rows, SceneVolumeTest,
    ::testing::Values(VolumeCase{"loaded", 1, true, true, true, 1, 0.6f, 0.6f, 0.9f, 0.7f},
                      VolumeCase{"loadedOff", 1, false, false, false, 1, 0.6f, 0, 0, 0},
                      VolumeCase{"noMaster", 1, true, true, true, 0, 0.5f, 0.5f, 1.0f, 0.4f},
                      VolumeCase{"noMasterOff", 1, false, false, false, 0, 0.5f, 0, 0, 0},
                      VolumeCase{"rowZero", 0, true, true, true, 1, 0, -1, -1, 0.7f},
                      VolumeCase{"rowNegative", -1, true, true, true, 0, 0, -1, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneKellTest, InitAndTheVideoEndsSetTheVolumesFromTheGameState) {
    auto* audio = engine::AudioEngine::getInstance();
    PlayerSettingEntity setting;
    setting.id = 1;
    GameData::getInstance()->setPlayerSettingInfo(setting);
    // Moved away from the expected 0.5, so the check after show proves that the scene set it.
    audio->setEffectsVolume(1);
    TestScene* scene = show(SceneKell::kSceneMain);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.4f);

    auto* dispatcher = director()->getEventDispatcher();
    // Both ways of ending a video run on the same scene, so the music must go silent and come back
    // to 0.4 twice.
    for (const char* closing : {"adstirVideoOnStartFailed", "adstirVideoOnFinished"}) {
        scene->showVideo([] {});
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f) << closing;
        dispatcher->dispatchCustomEvent(closing);
        tick();
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.4f) << closing;
    }
}

}  // namespace
