/*
 * Takes requests for sounds and music, records them and passes them on when an output is set.
 * Effect ids and volumes are kept here, so callers get the same answers with or without an output.
 */
#include "engine/AudioEngine.h"

#include <memory>

#include "engine/AudioOutput.h"
#include "engine/ProcessState.h"

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    static std::unique_ptr<AudioEngine> instance;
    if (!instance) {
        instance.reset(new AudioEngine());
        // A process reset destroys the object; the next call builds a new one and registers again.
        ProcessState::onReset([] { instance.reset(); });
    }
    return instance.get();
}

void AudioEngine::preloadEffect(const std::string& file) {
    _record.preloads.push_back(file);
    if (_output)
        _output->preloadEffect(file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Skips 0 when the counter wraps, so 0 is never the id of an effect.
    if (++_lastEffectId == 0)
        ++_lastEffectId;
    _record.effects.push_back({_lastEffectId, file, loop, pitch, pan, gain});
    // Pitch and pan are only recorded; the output is not given them.
    if (_output)
        _output->playEffect(_lastEffectId, file, loop, gain);
    return _lastEffectId;
}

void AudioEngine::stopEffect(unsigned id) {
    _record.stops.push_back(id);
    if (_output)
        _output->stopEffect(id);
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    _record.effectsVolumeChanges.push_back(volume);
    if (_output)
        _output->setEffectsVolume(volume);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = volume;
    _record.musicVolumeChanges.push_back(volume);
    if (_output)
        _output->setMusicVolume(volume);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    _record.music = file;
    _record.musicLoop = loop;
    _record.musicPlays.push_back(file);
    if (_output)
        _output->playMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() {
    _record.music.clear();
    if (_output)
        _output->stopMusic();
}

void AudioEngine::setOutput(AudioOutput* output) {
    _output = output;
    // A new output is brought up to the current volumes, but sounds and music requested earlier
    // are not replayed to it.
    if (_output) {
        _output->setEffectsVolume(_effectsVolume);
        _output->setMusicVolume(_musicVolume);
    }
}

}  // namespace engine
