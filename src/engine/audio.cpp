#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/json.h"
#include "engine/random.h"

namespace engine {

// A sound description is a list of notes played one after another:
// {"volume": 0.5, "notes": [{"wave": "square", "freq": 880, "toFreq": 440, "length": 0.08,
//   "attack": 0.005, "release": 0.03, "duty": 0.5, "volume": 1}]}
// Waves: square, triangle, saw, sine, noise. Rest notes have freq 0.
namespace {
AudioClip synthesize(const std::string& name, const std::string& description, bool render) {
    Json d = Json::parse(description, nullptr, false);
    auto bad = [&](const std::string& what) { return std::runtime_error("sound \"" + name + "\": " + what); };
    if (d.is_discarded() || !d.is_object()) throw bad("not a JSON object");
    if (!d.contains("notes") || !d["notes"].is_array() || d["notes"].empty()) throw bad("needs a non-empty \"notes\" list");
    AudioClip clip;
    clip.name = name;
    float master = d.value("volume", 0.5f);
    Random noise(0x5eed);  // fixed: the same description always gives the same samples
    const float rate = static_cast<float>(clip.sampleRate);
    for (auto& n : d["notes"]) {
        if (!n.is_object() || !n.contains("length") || !n["length"].is_number()) throw bad("every note needs a \"length\"");
        float length = n["length"].get<float>();
        if (length <= 0 || length > 10) throw bad("note length must be in (0, 10] seconds");
        std::string wave = n.value("wave", std::string("square"));
        // Checked up front, so a rest note with a misspelt wave is refused too.
        if (wave != "square" && wave != "triangle" && wave != "saw" && wave != "sine" && wave != "noise")
            throw bad("unknown wave \"" + wave + "\"");
        float f0 = n.value("freq", 0.0f), f1 = n.value("toFreq", f0);
        float attack = n.value("attack", 0.005f), release = n.value("release", 0.02f);
        float duty = n.value("duty", 0.5f), vol = n.value("volume", 1.0f) * master;
        auto count = render ? static_cast<size_t>(length * rate) : 0;
        float phase = 0;
        for (size_t i = 0; i < count; ++i) {
            float t = static_cast<float>(i) / rate;
            float freq = f0 + (f1 - f0) * (t / length);
            phase += freq / rate;
            phase -= std::floor(phase);
            float s = 0;
            if (f0 > 0 || wave == "noise") {
                if (wave == "square") s = phase < duty ? 1.f : -1.f;
                else if (wave == "triangle") s = 4 * std::fabs(phase - 0.5f) - 1;
                else if (wave == "saw") s = 2 * phase - 1;
                else if (wave == "sine") s = std::sin(2 * std::numbers::pi_v<float> * phase);
                else if (wave == "noise") s = noise.value() * 2 - 1;
            }
            float env = 1;
            if (attack > 0 && t < attack) env = t / attack;
            if (release > 0 && length - t < release) env = std::min(env, (length - t) / release);
            // Clamped: a loud note must clip, not wrap round to the opposite sign.
            float sample = std::clamp(s * env * vol * 32767.f * 0.8f, -32767.f, 32767.f);
            clip.samples.push_back(static_cast<int16_t>(std::lround(sample)));
        }
        clip.length += length;
    }
    if (!render) clip.description = description;
    return clip;
}
}  // namespace

namespace {
AudioClip readClip(const std::string& name, const std::string& description, bool render) {
    try {
        return synthesize(name, description, render);
    } catch (const Json::exception& e) {
        // A member of the wrong type ("freq": "high"): the JSON library's message does not name the clip.
        throw std::runtime_error("sound \"" + name + "\": " + e.what());
    }
}
}  // namespace

AudioClip synthesizeClip(const std::string& name, const std::string& description) {
    return readClip(name, description, true);
}

AudioClip describeClip(const std::string& name, const std::string& description) {
    return readClip(name, description, false);
}

const std::vector<int16_t>& clipSamples(const AudioClip& clip, std::vector<int16_t>& scratch) {
    if (!clip.samples.empty() || clip.description.empty()) return clip.samples;
    scratch = synthesizeClip(clip.name, clip.description).samples;
    return scratch;
}

}  // namespace engine
