#pragma once
// AudioClip: a mono sound held in memory as float samples (-1 .. 1) at a sample rate. Clips are engine objects,
// so a source's Ref<AudioClip> reads as null if the clip is ever released. A clip can also be given the recipe
// of its samples instead: they are made the first time anything reads them (a sound never played costs nothing).
// A recipe may also say how many samples it makes, so the clip's length is known without making them (a race
// with no sound device times its voices by length alone and never makes a sample). A sound device that keeps its
// own copy of a clip made from a recipe lets the samples here go; they are made again if anything reads them.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    AudioClip(std::string name, std::vector<float> samples, int frequency);
    AudioClip(std::string name, std::function<std::vector<float>()> recipe, int frequency, int sampleCount = -1);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int samples() const { return sampleCount_ >= 0 ? sampleCount_ : static_cast<int>(data().size()); }
    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }
    const std::vector<float>& data() const;
    // The samples as signed 16-bit PCM (clamped), for devices that want integers.
    std::vector<int16_t> ToPcm16() const;
    // Frees the samples of a clip whose recipe can make them again and that declared its length (so nothing
    // about it changes); true when it did. Not while anyone holds the data() reference.
    bool ReleaseSamples() const;

private:
    std::string name_;
    std::function<std::vector<float>()> recipe_;
    // Whoever reads first makes the samples; the others wait for them.
    mutable std::mutex making_;
    mutable bool made_ = false;
    mutable std::vector<float> data_;
    int frequency_;
    int sampleCount_;  // as the recipe declared it, or -1: count the samples
};

}  // namespace engine
