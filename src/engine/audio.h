#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound ready to play: PCM at 44.1 kHz mono (empty in a build without sound), and its length.
struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    // Set when the clip was only described: the samples are made when it is first played.
    std::string description;
};

// The sound device. The client plays through SDL_mixer; headless runs and tests use the recorder.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playEffect(const AudioClip& clip, float volume) = 0;
    virtual void playMusic(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void stopMusic() = 0;
};

class RecordingAudio : public AudioBackend {
public:
    struct Played {
        std::string name;
        float volume;
        bool music;
    };
    void playEffect(const AudioClip& clip, float volume) override { played.push_back({clip.name, volume, false}); }
    void playMusic(const AudioClip& clip, float volume, bool) override { played.push_back({clip.name, volume, true}); }
    void setMusicVolume(float v) override { musicVolume = v; }
    void stopMusic() override { ++musicStops; }
    std::vector<Played> played;
    float musicVolume = 1;
    int musicStops = 0;
};

// Turns a sound description (synthesis parameters as JSON text) into a clip.
// Throws std::runtime_error naming the clip when the description is malformed.
AudioClip synthesizeClip(const std::string& name, const std::string& description);
// Checks a description and measures the clip without making its samples (start-up stays fast;
// long music is rendered only when something plays it).
AudioClip describeClip(const std::string& name, const std::string& description);
// The clip's samples, rendered into scratch when the clip was only described.
const std::vector<int16_t>& clipSamples(const AudioClip& clip, std::vector<int16_t>& scratch);

}  // namespace engine
