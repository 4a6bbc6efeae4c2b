#pragma once
// AudioClip: a mono sound held in memory as float samples (-1 .. 1) at a sample rate. Clips are engine objects,
// so a source's Ref<AudioClip> reads as null if the clip is ever released.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    AudioClip(std::string name, std::vector<float> samples, int frequency);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int samples() const { return static_cast<int>(data_.size()); }
    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? static_cast<float>(data_.size()) / frequency_ : 0.0f; }
    const std::vector<float>& data() const { return data_; }
    // The samples as signed 16-bit PCM (clamped), for devices that want integers.
    std::vector<int16_t> ToPcm16() const;

private:
    std::string name_;
    std::vector<float> data_;
    int frequency_;
};

}  // namespace engine
