#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioOutput;

// The sound front the game calls. Every call is recorded, and tests read the record; an attached
// output (the runner's window attaches one where there is an audio device) also plays it.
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
    void stopBackgroundMusic();
    // Reads back exactly the value set: fade ramps read it every step.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    const Record& getRecord() const { return _record; }

    // Not owned; null detaches. The output hears the volumes set so far at once.
    void setOutput(AudioOutput* output);

private:
    AudioEngine() = default;

    Record _record;
    unsigned _lastEffectId = 0;
    float _effectsVolume = 1;
    float _musicVolume = 1;
    AudioOutput* _output = nullptr;
};

}  // namespace engine
