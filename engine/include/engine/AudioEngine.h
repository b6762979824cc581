#pragma once

#include <string>
#include <vector>

namespace engine {

// The sound front the game calls. Sound files are opaque names that are never opened: the
// stand-in records every call, and tests read the record.
class AudioEngine {
public:
    struct EffectCall {
        unsigned id = 0;
        std::string file;
        bool loop = false;
        float pitch = 1;
        float pan = 0;
        float gain = 1;
    };
    struct Record {
        std::string music;  // the track playing now; empty before the first
        bool musicLoop = false;
        std::vector<std::string> musicPlays;  // every track started, in order
        std::vector<std::string> preloads;
        std::vector<EffectCall> effects;
        std::vector<unsigned> stops;  // ids passed to stopEffect, 0 included
        std::vector<float> effectsVolumeChanges;
        std::vector<float> musicVolumeChanges;
    };

    static AudioEngine* getInstance();

    void preloadEffect(const std::string& file);
    // Ids are unique within the process and never 0, which callers keep for "nothing played".
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                        float gain = 1);
    void stopEffect(unsigned id);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Replaces whatever track is playing.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    // Reads back exactly the value set: fade ramps read it every step.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    const Record& getRecord() const { return _record; }

private:
    AudioEngine() = default;

    Record _record;
    unsigned _lastEffectId = 0;
    float _effectsVolume = 1;
    float _musicVolume = 1;
};

}  // namespace engine
