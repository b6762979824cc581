#pragma once

#include <string>

namespace engine {

// Where the audio engine's calls become sound. The engine records every call whether or not an
// output is attached; an output only plays them. Gains and volumes run 0–1.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual void preloadEffect(const std::string& file) = 0;
    virtual void playEffect(unsigned id, const std::string& file, bool loop, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
};

}  // namespace engine
