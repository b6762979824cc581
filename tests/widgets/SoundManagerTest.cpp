/*
 * Checks which sounds the manager lets through to the audio engine, at what gain, and how its
 * music fade runs. Tests set the player's sound switches, call the manager, then compare the
 * engine's record with the track name kept in GameData. Those two can differ: a fade may name a
 * track that isn't playing. Fades run on the scene showing at the call, so they need a running
 * scene and end with it.
 */
#include <engine/AudioEngine.h>
#include <engine/Scene.h>

#include "Data/GameData.h"
#include "GameFixture.h"
#include "SoundSwitches.h"
#include "Utils/SoundManager.h"

namespace {

constexpr const char* kRoomMusic = "37252beac35f96e589031bfec0401f5f07106cd2.txt";
constexpr const char* kStoryMusic = "4824169412d31f1018fb9fb470992132b9d096a1.txt";
constexpr const char* kEffect = "b70cfbfe74435d7cc12381ac1994e2bdd50a712f.txt";

class SoundManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        launch();
        // An empty scene takes the place of the one launched, so later records come from the
        // test's own calls; the boot scene's preloads stay in the record.
        director()->replaceScene(engine::Scene::create());
        tick();
    }
    static void setSwitches(bool bgm, bool se, bool voice) { setSoundSwitches(bgm, se, voice); }
    static const engine::AudioEngine::Record& record() {
        return engine::AudioEngine::getInstance()->getRecord();
    }
    static float musicVolume() { return engine::AudioEngine::getInstance()->getBackgroundMusicVolume(); }
    static const std::string& currentBgmFile() { return GameData::getInstance()->currentBgmFile; }

    SoundManager* sound = SoundManager::getInstance();
};

// The last two fields are the expected results. A voice needs both the se and voice switches on,
// while an effect needs se alone.
struct SwitchCase {
    const char* name;
    bool bgm, se, voice;
    bool effectSounds, voiceSounds;
};

class SoundSwitchTest : public SoundManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchTest, EachSoundObeysItsSwitchesAtTheCall) {
    const SwitchCase& c = GetParam();
    setSwitches(c.bgm, c.se, c.voice);
    // A play call returns zero when nothing was played.
    EXPECT_EQ(sound->playSE(kEffect) != 0, c.effectSounds);
    EXPECT_EQ(sound->playVoice(kEffect) != 0, c.voiceSounds);
    EXPECT_EQ(sound->playEffect(kEffect, true) != 0, c.effectSounds);
    // Two of the three calls above are effects and one is a voice: AllOn records 3, OnlyEffects 2
    // and the other cases 0.
    EXPECT_EQ(record().effects.size(), (c.effectSounds ? 2u : 0u) + (c.voiceSounds ? 1u : 0u));

    sound->playBackgroundMusic(kRoomMusic, true);
    EXPECT_EQ(record().musicPlays.size(), c.bgm ? 1u : 0u);
    EXPECT_EQ(currentBgmFile(), c.bgm ? kRoomMusic : "");
}

INSTANTIATE_TEST_SUITE_P(Switches, SoundSwitchTest,
                         ::testing::Values(SwitchCase{"AllOn", true, true, true, true, true},
                                           SwitchCase{"OnlyEffects", false, true, false, true, false},
                                           SwitchCase{"VoiceWithoutEffects", true, false, true, false, false},
                                           SwitchCase{"AllOff", false, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, MusicSwitchedOffKeepsTheCurrentTrackName) {
    setSwitches(true, true, true);
    sound->playBackgroundMusic(kRoomMusic, true);
    setSwitches(false, true, true);
    // A refused play call leaves both the name and the engine's track alone, unlike a fade, which
    // stores the new name even with music off.
    sound->playBackgroundMusic(kStoryMusic, true);
    EXPECT_EQ(currentBgmFile(), kRoomMusic);
    EXPECT_EQ(record().music, kRoomMusic);
}

TEST_F(SoundManagerTest, EffectsPlayAtTheStoredGainsWhichStayZeroUntilSet) {
    setSwitches(true, true, true);
    sound->playSE(kEffect);
    sound->playVoice(kEffect);
    sound->setVolumeSE(0.5f);
    sound->setVolumeVoice(0.8f);
    sound->playSE(kEffect);
    sound->playVoice(kEffect);
    sound->playEffect(kEffect, true);
    const auto& effects = record().effects;
    ASSERT_EQ(effects.size(), 5u);
    std::vector<float> gains;
    for (const auto& effect : effects)
        gains.push_back(effect.gain);
    // The first two plays are recorded though silent, as both stored gains start at zero.
    // playEffect ignores the stored gains and plays at 1.
    EXPECT_EQ(gains, (std::vector<float>{0.0f, 0.0f, 0.5f, 0.8f, 1.0f}));
    EXPECT_FALSE(effects[2].loop);
    EXPECT_TRUE(effects[4].loop);
    EXPECT_FLOAT_EQ(effects[2].pitch, 1.0f);
    EXPECT_FLOAT_EQ(effects[2].pan, 0.0f);
}

TEST_F(SoundManagerTest, EmptyNamesPlayAndPreloadNothing) {
    setSwitches(true, true, true);
    const auto bootPreloads = record().preloads;  // the boot scene's button sound
    // The cast gives both list elements the same type, so the null pointer takes the same path as
    // the empty name.
    for (const char* file : {"", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(sound->playSE(file), 0u);
        EXPECT_EQ(sound->playEffect(file, false), 0u);
        sound->preloadEffect(file);
        sound->playBackgroundMusic(file, true);
    }
    EXPECT_TRUE(record().effects.empty());
    EXPECT_EQ(record().preloads, bootPreloads);
    EXPECT_TRUE(record().musicPlays.empty());
}

TEST_F(SoundManagerTest, FadeInStartsTheTrackAndRisesAtMostThreeQuartersInItsSecondAndAHalf) {
    setSwitches(true, true, true);
    director()->setTickStep(0.05f);
    sound->fadeInBackgroundMusic(kStoryMusic, true, 0.0f, 1.0f);
    EXPECT_EQ(record().music, kStoryMusic);
    EXPECT_TRUE(record().musicLoop);
    EXPECT_EQ(currentBgmFile(), kStoryMusic);
    advance(3.0);
    // The target of 1.0 isn't reached: the rise stops by 0.75, and its scheduler entry is gone
    // from the scene.
    EXPECT_GE(musicVolume(), 0.65f);
    EXPECT_LE(musicVolume(), 0.75f + 1e-5f);
    EXPECT_FALSE(director()->getRunningScene()->isScheduled(SoundManager::kFadeInSchedulerKey));
}

TEST_F(SoundManagerTest, FadeFromAVolumeRaisesThePlayingTrackUpToItsTarget) {
    setSwitches(true, true, true);
    sound->playBackgroundMusic(kRoomMusic, true);
    // A start volume above zero raises whatever is playing and starts nothing, so the room music
    // goes on under the story track's name.
    sound->fadeInBackgroundMusic(kStoryMusic, true, 0.3f, 0.4f);
    advance(2.0);
    EXPECT_EQ(record().music, kRoomMusic);
    EXPECT_EQ(record().musicPlays.size(), 1u);
    // The fade stops on the first step at or past its target, so it may end slightly above 0.4 but
    // not below.
    EXPECT_NEAR(musicVolume(), 0.4f, 0.051f);
    EXPECT_GE(musicVolume(), 0.4f);
    EXPECT_EQ(currentBgmFile(), kStoryMusic);
}

TEST_F(SoundManagerTest, FadeWithMusicOffOnlyNamesTheTrackAndEndsWithItsScene) {
    setSwitches(false, true, true);
    sound->fadeInBackgroundMusic(kStoryMusic, true, 0.0f, 1.0f);
    EXPECT_TRUE(record().musicPlays.empty());
    EXPECT_EQ(currentBgmFile(), kStoryMusic);
    advance(0.5);
    director()->replaceScene(engine::Scene::create());
    tick();
    const float stopped = musicVolume();
    // A volume above zero proves the fade was under way when its scene was replaced, so the
    // unchanged value below shows that it stopped.
    EXPECT_GT(stopped, 0.0f);
    advance(1.0);
    EXPECT_FLOAT_EQ(musicVolume(), stopped);
}

}  // namespace
