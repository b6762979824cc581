#pragma once

// The one sound front of the game: music, sound effects and character voices through the engine's
// audio engine, each allowed by the player's switch for it, read from the game state at every call.
// Voices are effects too, so a voice needs both the voice and the effect switch.
class SoundManager {
public:
    static SoundManager* getInstance();

    // Sound ids are 0 when nothing was played.
    unsigned int playSE(const char* file);
    unsigned int playVoice(const char* file);
    virtual unsigned int playEffect(const char* file, bool loop);
    virtual unsigned int playEffect(const char* file, float volume);
    void preloadEffect(const char* file);
    void stopEffect(unsigned int soundId);
    void setEffectVolume(float volume);
    // The gains of playSE and playVoice; they apply from the next effect on.
    void setVolumeSE(float volume) { volumeSE = volume; }
    void setVolumeVoice(float volume) { volumeVoice = volume; }

    void setBackgroundMusicVolume(float volume);
    void playBackgroundMusic(const char* file, bool loop);
    // Raises the music volume from `from` by 0.05 every 0.1 s towards `to` for 1.5 s on the running
    // scene; starts `file` only when `from` is 0.
    void fadeInBackgroundMusic(const char* file, bool loop, float from, float to);

    static constexpr const char* kFadeInSchedulerKey = "fade_in_scheduler";
    static constexpr const char* kFadeInEndKey = "offFadeOutScheduler";

private:
    template <class T>
    friend class ProcessSingleton;
    SoundManager() = default;
    virtual ~SoundManager() = default;

    float volumeSE = 0;
    float volumeVoice = 0;
};
