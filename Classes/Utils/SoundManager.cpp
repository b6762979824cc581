/*
 * Checks the player's switches and the file name, then hands the request to the engine's audio
 * engine. playSE and playVoice add their own gain and go through playEffect, which tests the
 * effect switch. Both gains start at 0, so they have to be set before those two can be heard.
 * Starting or fading in music also records the file in GameData.
 */
#include "Utils/SoundManager.h"

#include <engine/AudioEngine.h>
#include <engine/Director.h>
#include <engine/Scene.h>

#include "Data/GameData.h"
#include "DataModel/DAO/ProcessSingleton.h"

namespace {

// Steps of 0.05 every 0.1 s for 1.5 s lift the volume by roughly 0.75 at most.
constexpr float kFadeStepSeconds = 0.1f;
constexpr float kFadeStepVolume = 0.05f;
constexpr float kFadeSeconds = 1.5f;

bool isEmpty(const char* file) {
    return !file || !*file;
}

const PlayerSettingEntity& switches() {
    return GameData::getInstance()->getPlayerSettingInfo();
}

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    return ProcessSingleton<SoundManager>::get();
}

unsigned int SoundManager::playSE(const char* file) {
    if (!switches().se)
        return 0;
    // The float argument selects the overload with a gain; a bool here would select the looping
    // one at full gain.
    return playEffect(file, volumeSE);
}

unsigned int SoundManager::playVoice(const char* file) {
    if (!switches().voice)
        return 0;
    return playEffect(file, volumeVoice);
}

unsigned int SoundManager::playEffect(const char* file, float volume) {
    if (!switches().se || isEmpty(file))
        return 0;
    return audio()->playEffect(file, false, 1.0f, 0.0f, volume);
}

unsigned int SoundManager::playEffect(const char* file, bool loop) {
    if (!switches().se || isEmpty(file))
        return 0;
    return audio()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void SoundManager::preloadEffect(const char* file) {
    if (!isEmpty(file))
        audio()->preloadEffect(file);
}

void SoundManager::stopEffect(unsigned int soundId) {
    audio()->stopEffect(soundId);
}

void SoundManager::setEffectVolume(float volume) {
    audio()->setEffectsVolume(volume);
}

void SoundManager::setBackgroundMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}

void SoundManager::playBackgroundMusic(const char* file, bool loop) {
    if (!switches().bgm || isEmpty(file))
        return;
    audio()->playBackgroundMusic(file, loop);
    GameData::getInstance()->currentBgmFile = file;
}

void SoundManager::fadeInBackgroundMusic(const char* file, bool loop, float from, float to) {
    // Set before the music starts, so that it does not begin at the previous level.
    setBackgroundMusicVolume(from);
    if (from == 0.0f)
        playBackgroundMusic(file, loop);

    // Both timers belong to the running scene, so a scene change ends the ramp where it is.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->schedule(
            [to](float) {
                // The level is read back on each step, so the ramp continues from a volume set
                // elsewhere meanwhile. The last step can pass the target by up to 0.05: 0.68 with
                // a target of 0.7 becomes 0.73.
                const float volume = audio()->getBackgroundMusicVolume();
                if (volume < to)
                    audio()->setBackgroundMusicVolume(volume + kFadeStepVolume);
            },
            kFadeStepSeconds, kFadeInSchedulerKey);
        scene->scheduleOnce([scene](float) { scene->unschedule(kFadeInSchedulerKey); }, kFadeSeconds,
                            kFadeInEndKey);
    }
    // Recorded even when the music switch kept the file from starting, or when only the volume was
    // ramped. A null file is stored as an empty name.
    GameData::getInstance()->currentBgmFile = isEmpty(file) ? "" : file;
}
