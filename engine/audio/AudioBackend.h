#pragma once
// AudioBackend: the device that mixes the game's sounds (OpenAL Soft, or nothing for headless runs and tests).
// The audio subsystem works out each voice's loudness and its place relative to the listener; the back end just
// plays it there. A voice id goes stale when its voice ends or is reused, and a stale id is ignored.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/MathTypes.h"

namespace engine {

struct VoiceId {
    uint32_t index = 0;  // 0 = no voice
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
    float gain = 1.0f;   // the final loudness, distance already applied
    float pitch = 1.0f;  // playback speed (0 .. 10)
    // Where the sound is, seen from the listener: x right, y up, z ahead, metres. (0, 0, 0) is "in the head":
    // flat, not panned.
    Vector3 position{0.0f};
    bool loop = false;
};

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip; a null id when no voice could be had. `oneShot` marks fire-and-forget plays.
    virtual VoiceId Play(const AudioClip& clip, const VoiceParams& params, bool oneShot) = 0;
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual float Time(VoiceId voice) const = 0;
    // The overall volume, 0 .. 1.
    virtual void SetListenerGain(float gain) = 0;
    // Once per frame, after every update: lets a back end without a device clock move its voices on.
    virtual void Advance(float dt) { (void)dt; }
    // Makes the device's own copy of the clip ahead of its first play (and lets the clip's samples go when they
    // can be made again). Safe from another thread while the game plays.
    virtual void Preload(const AudioClip& clip) { (void)clip; }
    virtual const char* name() const = 0;
};

}  // namespace engine
