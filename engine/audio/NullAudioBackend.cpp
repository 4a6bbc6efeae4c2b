/*
 * Hands out voices from a growing list of slots and moves them on by frame time. Play logs the
 * clip, takes the first stopped slot and returns its id; later calls look the slot up again
 * through Find, so an id whose slot has been taken over reaches no voice. Sounds end in Advance or
 * Stop: without either, a voice stays playing.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

NullAudioBackend::NullAudioBackend() {
    plays_.reserve(kMaxPlays);
    voices_.reserve(64);
}

// Ids count from 1, so index 0 means no voice and index 3 is voices_[2]. The generation must match
// too, since Play raises it each time it takes a slot.
NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId id) {
    if (id.index == 0 || id.index > voices_.size()) return nullptr;
    Voice& v = voices_[id.index - 1];
    return v.generation == id.generation ? &v : nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId id) const {
    return const_cast<NullAudioBackend*>(this)->Find(id);
}

VoiceId NullAudioBackend::Play(const AudioClip& clip, const VoiceParams& params, bool oneShot) {
    // At 4096 entries the oldest 2048 go in one erase, so the rest are not shifted on every play.
    if (plays_.size() == kMaxPlays) plays_.erase(plays_.begin(), plays_.begin() + kMaxPlays / 2);
    plays_.push_back({clip.name(), oneShot, params.loop, params.gain, params.pitch, params.position, Time::time()});
    size_t slot = 0;
    while (slot < voices_.size() && voices_[slot].state != VoiceState::Stopped) ++slot;
    if (slot == voices_.size()) voices_.emplace_back();
    Voice& v = voices_[slot];
    ++v.generation;
    v.state = VoiceState::Playing;
    v.params = params;
    v.length = clip.length();
    v.time = 0.0f;
    return {static_cast<uint32_t>(slot + 1), v.generation};
}

void NullAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
    if (Voice* v = Find(voice)) v->params = params;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) v->state = VoiceState::Stopped;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Voice* v = Find(voice);
    if (!v || v->state == VoiceState::Stopped) return;
    v->state = paused ? VoiceState::Paused : VoiceState::Playing;
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->state : VoiceState::Stopped;
}

float NullAudioBackend::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->state != VoiceState::Stopped ? v->time : 0.0f;
}

void NullAudioBackend::Advance(float dt) {
    for (Voice& v : voices_) {
        if (v.state != VoiceState::Playing) continue;
        // A negative pitch counts as 0, so time never runs backwards.
        v.time += dt * std::fmax(0.0f, v.params.pitch);
        if (v.time < v.length) continue;
        // A loop keeps its overshoot: length 2.0 and time 2.3 give 0.3. A loop of length 0 stops
        // instead, as fmod by 0 gives NaN.
        if (v.params.loop && v.length > 0.0f)
            v.time = std::fmod(v.time, v.length);
        else
            v.state = VoiceState::Stopped;
    }
}

int NullAudioBackend::CountPlays(std::string_view clip) const {
    int n = 0;
    for (const PlayRecord& p : plays_) n += p.clip == clip;
    return n;
}

// The pointer leads into voices_, so use it before the next Play, which may grow and move the
// list.
const VoiceParams* NullAudioBackend::Params(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? &v->params : nullptr;
}

int NullAudioBackend::playingCount() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.state == VoiceState::Playing;
    return n;
}

}  // namespace engine
