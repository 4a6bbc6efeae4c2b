#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), frequency_(frequency) {}

std::vector<int16_t> AudioClip::ToPcm16() const {
    std::vector<int16_t> out(data_.size());
    for (size_t i = 0; i < data_.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(data_[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace engine
