#include "client/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/log.h"

namespace client {

namespace {
constexpr int musicChannel = 0;  // reserved: effects never take it
constexpr int channelCount = 24;
constexpr int effectGroup = 1;

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

#if defined(__linux__)
extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA prints its own complaints (nine lines on a machine without a sound card) straight to
// stderr while SDL probes it; our one "no sound" line says all the player needs. SDL loads the
// library at run time, so it is loaded here first (and kept) to hand it a silent error handler.
void quietAlsa() {
#if defined(__linux__)
    static const bool done = [] {
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
            using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
            using SetHandler = int (*)(Handler);
            if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaMessage);
        }
        return true;
    }();
    (void)done;
#endif
}
}  // namespace

MixerAudio::MixerAudio() {
    quietAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::logWarning(fmt::format("no sound: the audio system will not start ({}); the game plays silent", SDL_GetError()));
            return;
        }
        ownsSubsystem_ = true;
    }
    // The clips are 44.1 kHz mono 16-bit; a device that wants another format gets converted clips.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        engine::logWarning(fmt::format("no sound: no audio device will open ({}); the game plays silent", Mix_GetError()));
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return;
    }
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(channelCount);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, channelCount - 1, effectGroup);
    open_ = true;
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, c] : chunks_)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
    }
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunkOf(const engine::AudioClip& clip) {
    if (!open_) return nullptr;
    auto it = chunks_.find(clip.name);
    if (it != chunks_.end()) return it->second.chunk;
    // A clip described at start-up is rendered here, once, on its first play.
    std::vector<int16_t> scratch;
    const std::vector<int16_t>& samples = engine::clipSamples(clip, scratch);
    if (samples.empty()) return nullptr;
    Chunk c;
    size_t bytes = samples.size() * sizeof(int16_t);
    SDL_AudioCVT cvt;
    int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), frequency_);
    if (need < 0) {
        engine::logWarning(fmt::format("sound \"{}\" will not convert to the device ({})", clip.name, SDL_GetError()));
    } else if (need == 0) {
        c.pcm.resize(bytes);
        std::memcpy(c.pcm.data(), samples.data(), bytes);
    } else {
        cvt.len = static_cast<int>(bytes);
        std::vector<uint8_t> work(bytes * static_cast<size_t>(cvt.len_mult));
        std::memcpy(work.data(), samples.data(), bytes);
        cvt.buf = work.data();
        if (SDL_ConvertAudio(&cvt) == 0) c.pcm.assign(work.begin(), work.begin() + cvt.len_cvt);
    }
    if (!c.pcm.empty()) c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    Mix_Chunk* made = c.chunk;
    // A clip that will not load stays cached as silence, so it is not tried every time it plays.
    chunks_.emplace(clip.name, std::move(c));
    return made;
}

void MixerAudio::playEffect(const engine::AudioClip& clip, float volume) {
    Mix_Chunk* chunk = chunkOf(clip);
    if (!chunk) return;
    // All channels busy: the oldest effect gives way.
    int ch = Mix_GroupAvailable(effectGroup);
    if (ch < 0) ch = Mix_GroupOldest(effectGroup);
    if (ch < 0) return;
    Mix_Volume(ch, mixVolume(volume));
    Mix_PlayChannel(ch, chunk, 0);
}

void MixerAudio::playMusic(const engine::AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = chunkOf(clip);
    musicVolume_ = volume;
    if (!chunk) return;
    Mix_Volume(musicChannel, mixVolume(musicVolume_));
    Mix_PlayChannel(musicChannel, chunk, loop ? -1 : 0);
}

void MixerAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_Volume(musicChannel, mixVolume(volume));
}

void MixerAudio::stopMusic() {
    if (open_) Mix_HaltChannel(musicChannel);
}

}  // namespace client
