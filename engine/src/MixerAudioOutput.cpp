/*
 * Plays effects and one piece of music through SDL2_mixer, reaching the library by function
 * pointers looked up at run time. open() is the only way in shown here: it loads the library,
 * starts SDL audio, opens the device, and gives null if one of these fails. After that, effects go
 * through a cache of decoded chunks to a free channel, whose slot in _channels remembers the
 * caller's id and gain. Music is held apart, as _music together with the file bytes it plays from.
 * The destructor undoes open() in reverse.
 */
#include "engine/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// The number asked for; the mixer may grant fewer, so later code goes by the size of _channels.
constexpr int kChannels = 16;

// SDL2_mixer is looked up when a window opens its sound, so that a headless run never maps it nor
// the decoders it brings (fluidsynth with glib and its sound servers, modplug, FLAC, Opus, mpg123).
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// decltype only borrows each signature from the header and makes no link-time reference to the
// library. A function added here also needs its line in loadedMixer(), or its pointer stays null.
struct Mixer {
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_GetMusicPosition) getMusicPosition = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_LoadMUS_RW) loadMusic = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&Mix_MusicDuration) musicDuration = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_SetMusicPosition) setMusicPosition = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
};

// The cast takes the field's type on trust: a name paired with the wrong field still compiles.
template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

// The library's functions, loaded on the first call and kept for the life of the process; null
// with one log line when the library or one of its functions is missing.
const Mixer* loadedMixer() {
    // A failure is kept as well, so a later open() returns null at once, without another lookup or
    // log line.
    static const std::optional<Mixer> loaded = []() -> std::optional<Mixer> {
        void* library = SDL_LoadObject(kMixerLibrary);
        if (!library) {
            log(LogLevel::Warning, "audio: no mixer (%s); playing silently", SDL_GetError());
            return std::nullopt;
        }
        Mixer mixer;
        // The chain stops at the first missing name, so SDL_GetError() below still tells of that
        // one.
        if (!(resolve(library, "Mix_AllocateChannels", mixer.allocateChannels) &&
              resolve(library, "Mix_CloseAudio", mixer.closeAudio) &&
              resolve(library, "Mix_FreeChunk", mixer.freeChunk) &&
              resolve(library, "Mix_FreeMusic", mixer.freeMusic) &&
              resolve(library, "Mix_GetMusicPosition", mixer.getMusicPosition) &&
              resolve(library, "Mix_HaltChannel", mixer.haltChannel) &&
              resolve(library, "Mix_HaltMusic", mixer.haltMusic) &&
              resolve(library, "Mix_Init", mixer.init) &&
              resolve(library, "Mix_LoadMUS_RW", mixer.loadMusic) &&
              resolve(library, "Mix_LoadWAV_RW", mixer.loadWav) &&
              resolve(library, "Mix_MusicDuration", mixer.musicDuration) &&
              resolve(library, "Mix_OpenAudio", mixer.openAudio) &&
              resolve(library, "Mix_PlayChannel", mixer.playChannel) &&
              resolve(library, "Mix_PlayMusic", mixer.playMusic) &&
              resolve(library, "Mix_PlayingMusic", mixer.playingMusic) &&
              resolve(library, "Mix_Quit", mixer.quit) &&
              resolve(library, "Mix_SetMusicPosition", mixer.setMusicPosition) &&
              resolve(library, "Mix_Volume", mixer.volume) &&
              resolve(library, "Mix_VolumeMusic", mixer.volumeMusic))) {
            log(LogLevel::Warning, "audio: no mixer (%s); playing silently", SDL_GetError());
            SDL_UnloadObject(library);
            return std::nullopt;
        }
        return mixer;
    }();
    return loaded ? &*loaded : nullptr;
}

// Only called once an output is open, which means the library is loaded.
const Mixer& mix() {
    return *loadedMixer();
}

// Clamps to 0–1 and scales to the mixer's 0–128: 0.5 gives 64, 0.3 gives 38 (from 38.4), 1.7 gives
// 128. A NaN becomes 0, since fmax returns its other argument.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::fmin(std::fmax(volume, 0.0f), 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::open() {
    if (!loadedMixer())
        return nullptr;
    // SDL counts these calls, so a success here needs exactly one SDL_QuitSubSystem: below if the
    // device fails to open, otherwise in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(LogLevel::Warning, "audio: no audio device (%s); playing silently", SDL_GetError());
        return nullptr;
    }
    mix().init(MIX_INIT_OGG);
    if (mix().openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Mix_GetError is a macro for SDL_GetError, so it needs no pointer in Mixer.
        log(LogLevel::Warning, "audio: no audio device (%s); playing silently", Mix_GetError());
        mix().quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioOutput> output(new MixerAudioOutput());
    output->_channels.resize(static_cast<size_t>(mix().allocateChannels(kChannels)));
    return output;
}

// Sounds are stopped before their chunks are freed, and chunks and music go while the device is
// still open.
MixerAudioOutput::~MixerAudioOutput() {
    mix().haltChannel(-1);
    freeMusic();
    for (auto& [file, chunk] : _chunks)
        mix().freeChunk(chunk);
    mix().closeAudio();
    mix().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns null data on failure. _unreadable limits the log to one line per file, and the same set
// serves decoding errors.
Data MixerAudioOutput::read(const std::string& file) {
    Data data = FileUtils::getInstance()->getDataFromFile(file);
    if (data.isNull() && _unreadable.insert(file).second)
        logError("audio: cannot read %s", file.c_str());
    return data;
}

// Decoded chunks stay in _chunks until the destructor, so callers must not free them. Failures are
// not cached: the file is tried again at each call, but logged once. The 1 passed to loadWav has
// the mixer close the SDL_RWops, whether or not decoding succeeds.
Mix_Chunk* MixerAudioOutput::chunk(const std::string& file) {
    auto found = _chunks.find(file);
    if (found != _chunks.end())
        return found->second;
    Data data = read(file);
    if (data.isNull())
        return nullptr;
    // The chunk is decoded whole here, so the bytes may go once it is loaded.
    Mix_Chunk* loaded =
        mix().loadWav(SDL_RWFromConstMem(data.getBytes(), static_cast<int>(data.getSize())), 1);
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
    // -1 picks the first free channel. The last argument counts repeats: 0 plays once, -1 loops
    // without end.
    const int channel = mix().playChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(_channels.size()))
        return;  // every channel busy: the effect is dropped, as phones do
    // A channel keeps the volume of its previous effect, so the new gain must be applied at each
    // start.
    _channels[static_cast<size_t>(channel)] = {id, gain};
    applyChannelVolume(channel);
}

// Halts every channel started under this id. Id 0 marks a stopped slot and is ignored. An effect
// that ends by itself leaves its id behind until the channel is used again.
void MixerAudioOutput::stopEffect(unsigned id) {
    for (size_t channel = 0; channel < _channels.size(); ++channel) {
        if (_channels[channel].id == id && id != 0) {
            mix().haltChannel(static_cast<int>(channel));
            _channels[channel].id = 0;
        }
    }
}

void MixerAudioOutput::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    for (size_t channel = 0; channel < _channels.size(); ++channel)
        applyChannelVolume(static_cast<int>(channel));
}

// The product is clamped, not its factors: gain 2 at effects volume 0.4 gives 0.8, which is 102
// for the mixer.
void MixerAudioOutput::applyChannelVolume(int channel) {
    mix().volume(channel, mixerVolume(_channels[static_cast<size_t>(channel)].gain * _effectsVolume));
}

// The old music ends first, even if the new file then turns out to be unreadable.
void MixerAudioOutput::playMusic(const std::string& file, bool loop) {
    freeMusic();
    // Music is decoded while it plays, so unlike a chunk's bytes these must live as long as
    // _music.
    _musicData = read(file);
    if (_musicData.isNull())
        return;
    _music =
        mix().loadMusic(SDL_RWFromConstMem(_musicData.getBytes(), static_cast<int>(_musicData.getSize())), 1);
    if (!_music) {
        if (_unreadable.insert(file).second)
            logError("audio: cannot decode %s: %s", file.c_str(), Mix_GetError());
        _musicData = Data();
        return;
    }
    // Here the count is of plays, so once is 1, not 0 as for playChannel.
    mix().playMusic(_music, loop ? -1 : 1);
}

// The music stays loaded, so its duration can still be asked for.
void MixerAudioOutput::stopMusic() {
    mix().haltMusic();
}

// The order matters: _music reads from _musicData, so the bytes go last.
void MixerAudioOutput::freeMusic() {
    if (_music) {
        mix().haltMusic();
        mix().freeMusic(_music);
        _music = nullptr;
    }
    _musicData = Data();
}

void MixerAudioOutput::setMusicVolume(float volume) {
    mix().volumeMusic(mixerVolume(volume));
}

bool MixerAudioOutput::isMusicPlaying() const {
    return _music && mix().playingMusic();
}

// -1 stands for no music loaded; the mixer also returns it when it cannot tell the position.
double MixerAudioOutput::musicPosition() const {
    return _music ? mix().getMusicPosition(_music) : -1;
}

double MixerAudioOutput::musicDuration() const {
    return _music ? mix().musicDuration(_music) : -1;
}

// False without music, or when the mixer refuses the jump.
bool MixerAudioOutput::seekMusic(double seconds) {
    return _music && mix().setMusicPosition(seconds) == 0;
}

}  // namespace engine
