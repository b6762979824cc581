#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/AudioOutput.h"
#include "engine/Data.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Plays through SDL2_mixer on the default audio device. Sound files are read whole through
// FileUtils, so packaged sounds are unscrambled like every other asset; any format the mixer
// decodes will do (the game's are Ogg Vorbis). Pitch and pan are not applied.
class MixerAudioOutput : public AudioOutput {
public:
    // Null, with one log line, when there is no audio device to open.
    static std::unique_ptr<MixerAudioOutput> open();
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    void preloadEffect(const std::string& file) override;
    void playEffect(unsigned id, const std::string& file, bool loop, float gain) override;
    void stopEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;

    bool isMusicPlaying() const;
    // Seconds into the current track, and its length; -1 without a track.
    double musicPosition() const;
    double musicDuration() const;
    // Moves within the current track; false when it cannot seek.
    bool seekMusic(double seconds);

private:
    MixerAudioOutput() = default;
    Mix_Chunk* chunk(const std::string& file);
    void applyChannelVolume(int channel);
    void freeMusic();
    // Reads a sound, logging a file that cannot be read once.
    Data read(const std::string& file);

    struct Channel {
        unsigned id = 0;
        float gain = 1;
    };
    std::map<std::string, Mix_Chunk*> _chunks;
    std::vector<Channel> _channels;
    float _effectsVolume = 1;
    Mix_Music* _music = nullptr;
    Data _musicData;  // the mixer streams the track from these bytes while it plays
    std::set<std::string> _unreadable;
};

}  // namespace engine
