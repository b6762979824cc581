/*
 * Runs the prologue from its opening movie to the scene that follows. A tap is ignored until the
 * movie has ended; the first one after that plays the voice, and a moment later the curtain closes
 * and the scene changes. Where it leads depends on storyFromAlbum, which is set before the scene
 * opens: the first story for a new game, the album for a replay. The tests drive the clock by
 * hand, so the order of advance() and tapAnywhere() is what they check.
 */
#include <engine/AudioEngine.h>
#include <engine/Director.h>

#include "../room/RoomElementFixture.h"
#include "Element/BaseNode.h"
#include "Element/Talk/TalkCurtain.h"
#include "Scene/AlbumScene.h"
#include "Scene/PrologueScene.h"
#include "Scene/SceneFactory.h"
#include "SoundSwitches.h"

namespace {

constexpr const char* kMusic = "4824169412d31f1018fb9fb470992132b9d096a1.txt";
constexpr const char* kVoice = "eeb7ef9ae318d36aca3406a322e85f19879d81b8.png";
// 16 seconds; the tests place their taps on either side of it.
constexpr double kMovieSeconds = 480 / 30.0;

class PrologueSceneTest : public RoomElementFixture {
protected:
    void SetUp() override {
        RoomElementFixture::SetUp();
        setSoundSwitches(true, true, true);
        initGame();
    }
    // The tick lets the director make the new scene the running one before it is looked up. The
    // result is null if another kind of scene is running.
    PrologueScene* open() {
        engine::Scene* scene = PrologueScene::createScene();
        director()->replaceScene(scene);
        tick();
        return dynamic_cast<PrologueScene*>(SceneKell::getRunningSceneKell());
    }
    // Gives -1 while no SceneKell is running, so runUntil() can poll it during a scene change.
    static long runningType() {
        SceneKell* scene = SceneKell::getRunningSceneKell();
        return scene ? scene->getSceneType() : -1;
    }
    void tapAnywhere() { tapAt({320, 700}); }
};

TEST_F(PrologueSceneTest, PlaysTheMovieWithItsMusicOnceAndIsTheSceneOfTypeOne) {
    PrologueScene* prologue = open();
    ASSERT_NE(prologue, nullptr);
    EXPECT_EQ(prologue->getSceneType(), SceneKell::kScenePrologue);
    const auto& record = engine::AudioEngine::getInstance()->getRecord();
    EXPECT_EQ(record.music, kMusic);
    EXPECT_FALSE(record.musicLoop);
    EXPECT_EQ(game().currentBgmFile, kMusic);
    // The movie is not scaled with the base node: it hangs from the scene itself.
    EXPECT_NE(prologue->getChildByName("OP_scene"), nullptr);
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, 0) << "the item clock is paused";
}

TEST_F(PrologueSceneTest, OnlyTheFirstTapAfterTheMovieCountsAndGoesOnAFifthOfASecondLater) {
    PrologueScene* prologue = open();
    // 15 seconds in, one second before the movie ends, so this tap must leave no trace.
    advance(kMovieSeconds - 1);
    tapAnywhere();
    EXPECT_FALSE(prologue->isTapped());
    EXPECT_EQ(effectsPlayed(kVoice), 0);

    // Now 16.5 seconds in, past the end.
    advance(1.5);
    tapAnywhere();
    EXPECT_TRUE(prologue->isTapped());
    EXPECT_EQ(effectsPlayed(kVoice), 1);
    tapAnywhere();
    EXPECT_EQ(effectsPlayed(kVoice), 1);
    // The move is due 0.2 seconds after the tap: 0.15 seconds is still too early, 0.25 is past it.
    advance(0.15);
    EXPECT_FALSE(prologue->isMoving());
    EXPECT_EQ(prologue->getTalkCurtain(), nullptr);
    advance(0.1);
    EXPECT_TRUE(prologue->isMoving());
    ASSERT_NE(prologue->getTalkCurtain(), nullptr);
    EXPECT_EQ(prologue->getTalkCurtain()->getParent(), prologue->getBaseNode());
    EXPECT_EQ(prologue->getTalkCurtain()->getLocalZOrder(), 2);
    EXPECT_EQ(runningType(), SceneKell::kScenePrologue) << "the curtain covers the screen first";
    ASSERT_TRUE(runUntil([] { return runningType() == SceneKell::kSceneStory; }, 60));
    EXPECT_EQ(effectsPlayed(kVoice), 1);
}

struct HandOver {
    const char* name;
    bool fromAlbum;
    bool voiceOn;
    long destination;
};

class PrologueHandOverTest : public PrologueSceneTest, public ::testing::WithParamInterface<HandOver> {};

TEST_P(PrologueHandOverTest, ANewGameGoesToTheFirstStoryAndAReplayBackToTheAlbum) {
    const HandOver& c = GetParam();
    setSoundSwitches(true, true, c.voiceOn);
    // Both flags are set before open(), so the scene finds them as it would when entered from the
    // album or from a new game.
    game().storyFromAlbum = c.fromAlbum;
    game().openAlbumOnReturn = false;
    open();
    advance(kMovieSeconds + 0.5);
    tapAnywhere();
    ASSERT_TRUE(runUntil([&] { return runningType() == c.destination; }, 120));
    // With the voice switched off the tap still leads on; only the sound is missing.
    EXPECT_EQ(effectsPlayed(kVoice), c.voiceOn ? 1 : 0);
    // The flag is used up by the move, so it cannot send a later story back to the album.
    EXPECT_FALSE(game().storyFromAlbum);
    EXPECT_FALSE(game().openAlbumOnReturn) << "the album takes it as it opens";
    if (!c.fromAlbum)
        return;
    auto* album = dynamic_cast<AlbumScene*>(SceneKell::getRunningSceneKell());
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->getSelectTab(), AlbumScene::kSelectTabStory);
}

INSTANTIATE_TEST_SUITE_P(Prologue, PrologueHandOverTest,
                         ::testing::Values(HandOver{"NewGame", false, true, SceneKell::kSceneStory},
                                           HandOver{"NewGameSilent", false, false, SceneKell::kSceneStory},
                                           HandOver{"FromAlbum", true, true, SceneKell::kSceneAlbum}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrologueSceneTest, AnyOtherDestinationIsRefusedWithTheAssertionLine) {
    PrologueScene* prologue = open();
    // The main room is a real scene type but no destination of the prologue. The refusal must also
    // leave isMoving() false, or the scene would look as if it were still on its way out.
    prologue->moveScene(SceneKell::kSceneMain);
    tick();
    EXPECT_TRUE(logged("Classes/Scene/PrologueScene.cpp function:onMoveScene line:94"));
    EXPECT_EQ(runningType(), SceneKell::kScenePrologue);
    EXPECT_FALSE(prologue->isMoving());
}

TEST_F(PrologueSceneTest, TheFactoryBuildsThePrologueForTypeOne) {
    SceneKell* scene = SceneFactory::create(SceneKell::kScenePrologue);
    ASSERT_NE(dynamic_cast<PrologueScene*>(scene), nullptr);
}

}  // namespace
