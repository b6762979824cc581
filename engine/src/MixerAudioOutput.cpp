/*
 * Plays sound effects and one music track through SDL_mixer, with the file bytes coming from
 * FileUtils. Effects are decoded once and cached by file name, while music is loaded again for
 * each playMusic and keeps its bytes beside it. A table indexed by mixer channel remembers the id
 * and gain last started there, which is how effects are stopped by id and rescaled when the
 * effects volume changes.
 */
#include "engine/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 16;

int mixerVolume(float volume) {
    // Clamped before scaling, as MIX_MAX_VOLUME is 128: 0.5 gives 64 and 1.7 gives 128.
    return static_cast<int>(std::lround(std::fmin(std::fmax(volume, 0.0f), 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(LogLevel::Warning, "audio: no audio device (%s); playing silently", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log(LogLevel::Warning, "audio: no audio device (%s); playing silently", Mix_GetError());
        // No object exists yet whose destructor would undo the earlier steps, so they are undone
        // here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioOutput> output(new MixerAudioOutput());
    // Sized by what the mixer granted, so a channel number can index the table directly.
    output->_channels.resize(static_cast<size_t>(Mix_AllocateChannels(kChannels)));
    return output;
}

MixerAudioOutput::~MixerAudioOutput() {
    // Playback stops first, then the samples and music are freed while the mixer is still open,
    // and only then is the device closed.
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [file, chunk] : _chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Data MixerAudioOutput::read(const std::string& file) {
    Data data = FileUtils::getInstance()->getDataFromFile(file);
    // insert succeeds only the first time, so a file asked for again and again is logged once.
    // Decoding errors share the same set.
    if (data.isNull() && _unreadable.insert(file).second)
        logError("audio: cannot read %s", file.c_str());
    return data;
}

// The cache owns the returned chunk until the destructor. Failures are not cached, so the next
// request reads the file again.
Mix_Chunk* MixerAudioOutput::chunk(const std::string& file) {
    auto found = _chunks.find(file);
    if (found != _chunks.end())
        return found->second;
    Data data = read(file);
    if (data.isNull())
        return nullptr;
    // The chunk is decoded whole here, so the bytes may go once it is loaded.
    Mix_Chunk* loaded =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(data.getBytes(), static_cast<int>(data.getSize())), 1);
    if (!loaded) {
        if (_unreadable.insert(file).second)
            logError("audio: cannot decode %s: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    _chunks[file] = loaded;
    return loaded;
}

void MixerAudioOutput::preloadEffect(const std::string& file) {
    chunk(file);
}

void MixerAudioOutput::playEffect(unsigned id, const std::string& file, bool loop, float gain) {
    Mix_Chunk* sound = chunk(file);
    if (!sound)
        return;
    // -1 takes the first free channel. The loop argument counts extra plays: 0 plays once, -1
    // repeats without end.
    const int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(_channels.size()))
        return;  // every channel busy: the effect is dropped, as phones do
    _channels[static_cast<size_t>(channel)] = {id, gain};
    applyChannelVolume(channel);
}

void MixerAudioOutput::stopEffect(unsigned id) {
    for (size_t channel = 0; channel < _channels.size(); ++channel) {
        // Id 0 marks an entry as stopped, so a request for 0 must match nothing. An effect that
        // ended by itself keeps its id until the channel is reused; halting it then does no harm.
        if (_channels[channel].id == id && id != 0) {
            Mix_HaltChannel(static_cast<int>(channel));
            _channels[channel].id = 0;
        }
    }
}

void MixerAudioOutput::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    for (size_t channel = 0; channel < _channels.size(); ++channel)
        applyChannelVolume(static_cast<int>(channel));
}

void MixerAudioOutput::applyChannelVolume(int channel) {
    // The product is clamped, not its factors: gain 0.5 at effects volume 0.5 gives 32 of 128.
    Mix_Volume(channel, mixerVolume(_channels[static_cast<size_t>(channel)].gain * _effectsVolume));
}

void MixerAudioOutput::playMusic(const std::string& file, bool loop) {
    freeMusic();
    // The music is streamed from these bytes while it plays, so they are a member and must outlive
    // _music.
    _musicData = read(file);
    if (_musicData.isNull())
        return;
    _music =
        Mix_LoadMUS_RW(SDL_RWFromConstMem(_musicData.getBytes(), static_cast<int>(_musicData.getSize())), 1);
    if (!_music) {
        if (_unreadable.insert(file).second)
            logError("audio: cannot decode %s: %s", file.c_str(), Mix_GetError());
        _musicData = Data();
        return;
    }
    // Here the number counts whole plays, unlike in Mix_PlayChannel: 1 plays once.
    Mix_PlayMusic(_music, loop ? -1 : 1);
}

void MixerAudioOutput::stopMusic() {
    // The track stays loaded, so its duration can still be asked for after a stop.
    Mix_HaltMusic();
}

void MixerAudioOutput::freeMusic() {
    if (_music) {
        Mix_HaltMusic();
        // The music goes before its bytes, because it still reads from them.
        Mix_FreeMusic(_music);
        _music = nullptr;
    }
    _musicData = Data();
}

void MixerAudioOutput::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

bool MixerAudioOutput::isMusicPlaying() const {
    return _music && Mix_PlayingMusic();
}

double MixerAudioOutput::musicPosition() const {
    return _music ? Mix_GetMusicPosition(_music) : -1;
}

double MixerAudioOutput::musicDuration() const {
    return _music ? Mix_MusicDuration(_music) : -1;
}

bool MixerAudioOutput::seekMusic(double seconds) {
    return _music && Mix_SetMusicPosition(seconds) == 0;
}

}  // namespace engine
