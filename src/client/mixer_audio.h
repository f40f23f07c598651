#pragma once
// The sound device of the client: engine clips played through SDL_mixer. Sound never stops the
// game: when the device will not open, everything plays as silence after one log line.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace client {

class MixerAudio : public engine::AudioBackend {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void playEffect(const engine::AudioClip& clip, float volume) override;
    void playMusic(const engine::AudioClip& clip, float volume, bool loop) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;

    bool open() const { return open_; }
    size_t cachedClips() const { return chunks_.size(); }

private:
    struct Chunk {
        std::vector<uint8_t> pcm;  // the chunk points into this buffer
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkOf(const engine::AudioClip& clip);

    bool open_ = false;
    bool ownsSubsystem_ = false;
    int frequency_ = 44100;
    uint16_t format_ = 0;
    int channels_ = 1;
    float musicVolume_ = 1;
    std::map<std::string, Chunk> chunks_;
};

}  // namespace client
