/*
 * Holds a clip's samples, made on first read when a recipe was given, and can drop and remake
 * them, with one mutex guarding the made flag and the buffer.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), made_(true), data_(std::move(samples)), frequency_(frequency), sampleCount_(-1) {}

AudioClip::AudioClip(std::string name, std::function<std::vector<float>()> recipe, int frequency, int sampleCount)
    : name_(std::move(name)), recipe_(std::move(recipe)), frequency_(frequency), sampleCount_(sampleCount) {}

const std::vector<float>& AudioClip::data() const {
    std::lock_guard lock(making_);
    if (!made_) {
        // Runs under the lock, so the recipe must not read this clip's data(): std::mutex is not
        // recursive.
        if (recipe_) data_ = recipe_();
        made_ = true;
    }
    return data_;
}

bool AudioClip::ReleaseSamples() const {
    std::lock_guard lock(making_);
    if (!recipe_ || sampleCount_ < 0 || !made_) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<float>().swap(data_);
    made_ = false;
    return true;
}

std::vector<int16_t> AudioClip::ToPcm16() const {
    const std::vector<float>& samples = data();
    std::vector<int16_t> out(samples.size());
    // For example, 1.5 clamps to 1 and gives 32767, 0.5 gives 16384, and -1 gives -32767.
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace engine
