#include <engine/AudioEngine.h>
#include <engine/MixerAudioOutput.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "AssetFixture.h"

namespace {

constexpr const char* kRoomMusic = "37252beac35f96e589031bfec0401f5f07106cd2.txt";
constexpr const char* kPush = "b70cfbfe74435d7cc12381ac1994e2bdd50a712f.txt";

// The real output on SDL's dummy driver, which consumes sound at the pace of a device. Its
// mixing runs on SDL's own audio thread, which no virtual clock moves, so the checks below wait
// (briefly, bounded) for that thread.
class MixerAudioOutputTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        output = engine::MixerAudioOutput::open();
        ASSERT_NE(output, nullptr);
        audio().setOutput(output.get());
    }
    void TearDown() override {
        audio().setOutput(nullptr);
        output.reset();
        unsetenv("SDL_AUDIODRIVER");
        AssetFixture::TearDown();
    }
    engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }
    static bool mixerReaches(const std::function<bool()>& condition) {
        for (int polls = 0; polls < 1000; ++polls) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<engine::MixerAudioOutput> output;
};

TEST_F(MixerAudioOutputTest, MusicOpensPlaysLoopsAndStops) {
    audio().playBackgroundMusic(kRoomMusic, true);
    ASSERT_TRUE(output->isMusicPlaying());
    const double length = output->musicDuration();
    EXPECT_GE(length, 20);
    EXPECT_LE(length, 40);

    // From just before the end a looping track carries on from its start.
    ASSERT_TRUE(output->seekMusic(length - 0.05));
    EXPECT_TRUE(mixerReaches([&] { return output->musicPosition() >= 0 && output->musicPosition() < 1; }));
    EXPECT_TRUE(output->isMusicPlaying());

    audio().stopBackgroundMusic();
    EXPECT_FALSE(output->isMusicPlaying());
    EXPECT_TRUE(audio().getRecord().music.empty());
    EXPECT_EQ(audio().getRecord().musicPlays, (std::vector<std::string>{kRoomMusic}));
}

TEST_F(MixerAudioOutputTest, ATrackPlayedOnceEndsByItself) {
    audio().playBackgroundMusic(kRoomMusic, false);
    ASSERT_TRUE(output->seekMusic(output->musicDuration() - 0.05));
    EXPECT_TRUE(mixerReaches([&] { return !output->isMusicPlaying(); }));
}

TEST_F(MixerAudioOutputTest, EffectsDecodeAndAnUnreadableSoundIsLoggedOnce) {
    audio().preloadEffect(kPush);
    audio().stopEffect(audio().playEffect(kPush, false, 1, 0, 0.5f));
    audio().setEffectsVolume(0.3f);
    EXPECT_FALSE(logged("audio:"));

    audio().playEffect("missing.txt");
    audio().playEffect("missing.txt");
    audio().playBackgroundMusic("missing.txt");
    EXPECT_EQ(countLogged("audio: cannot read missing.txt"), 1);
    EXPECT_FALSE(output->isMusicPlaying());
    EXPECT_EQ(audio().getRecord().effects.size(), 3u);  // the record sees every call
}

}  // namespace
