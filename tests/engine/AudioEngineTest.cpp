/*
 * Checks the audio engine through the record it keeps of the calls made to it: preloads, effects,
 * stops and music. Each test plays or stops something, then compares the record or a volume read
 * back.
 */
#include <engine/AudioEngine.h>

#include <set>

#include "EngineFixture.h"

namespace {

using engine::AudioEngine;

class AudioEngineTest : public EngineFixture {
protected:
    // Fetches the instance on each call, so nothing stale is held across restartProcess().
    AudioEngine& audio() { return *AudioEngine::getInstance(); }
};

TEST_F(AudioEngineTest, EffectIdsAreUniqueAndNeverZero) {
    std::set<unsigned> ids;
    // The same file is played each time, so the ids must differ per playback and not per file; the
    // set would swallow repeats.
    for (int i = 0; i < 50; ++i)
        ids.insert(audio().playEffect("a.txt"));
    EXPECT_EQ(ids.size(), 50u);
    EXPECT_EQ(ids.count(0), 0u);
}

TEST_F(AudioEngineTest, RecordsEffectsStopsAndPreloads) {
    audio().preloadEffect("push.txt");
    const unsigned id = audio().playEffect("voice.png", true, 1.0f, 0.0f, 0.35f);
    audio().stopEffect(id);
    // No effect has the id 0, yet stopping it is accepted and recorded like any other stop.
    audio().stopEffect(0);
    audio().setEffectsVolume(0.5f);
    const auto& record = audio().getRecord();
    EXPECT_EQ(record.preloads, (std::vector<std::string>{"push.txt"}));
    // Fatal, because the lines below index the first effect.
    ASSERT_EQ(record.effects.size(), 1u);
    EXPECT_EQ(record.effects[0].file, "voice.png");
    EXPECT_TRUE(record.effects[0].loop);
    EXPECT_EQ(record.effects[0].gain, 0.35f);
    EXPECT_EQ(record.stops, (std::vector<unsigned>{id, 0}));
    EXPECT_EQ(audio().getEffectsVolume(), 0.5f);
}

TEST_F(AudioEngineTest, MusicReplacesTheTrackAndItsVolumeReadsBackExactly) {
    audio().playBackgroundMusic("room.txt", true);
    audio().playBackgroundMusic("op.txt", false);
    EXPECT_EQ(audio().getRecord().music, "op.txt");
    EXPECT_FALSE(audio().getRecord().musicLoop);
    EXPECT_EQ(audio().getRecord().musicPlays, (std::vector<std::string>{"room.txt", "op.txt"}));
    float volume = 1;
    for (int i = 0; i < 15; ++i) {
        // Repeated subtraction gathers rounding errors on the way from 1 to about 0.25. The getter
        // must return the very float that was set, without rounding it to coarser steps.
        volume -= 0.05f;
        audio().setBackgroundMusicVolume(volume);
        EXPECT_EQ(audio().getBackgroundMusicVolume(), volume);
    }
}

TEST_F(AudioEngineTest, ANewProcessStartsWithAnEmptyRecord) {
    audio().playBackgroundMusic("room.txt");
    restartProcess();
    EXPECT_TRUE(audio().getRecord().music.empty());
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1);
}

}  // namespace
