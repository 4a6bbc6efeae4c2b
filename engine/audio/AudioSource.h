#pragma once
// AudioSource: a sound player on a scene object. `spatialBlend` 0 plays it flat (same loudness everywhere, not
// panned); 1 places it at the object: full loudness within `minDistance`, falling as minDistance / distance
// beyond it, and no quieter past `maxDistance`. Values between mix the two.
//
// Sources play only while enabled on an active object; disabling one stops it. `isPlaying()` is true while the
// clip started with Play() sounds (not while paused) or any one-shot of this source still sounds.
#include <array>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class AudioSource : public Behaviour {
    BR_COMPONENT(AudioSource)
public:
    static constexpr int kMaxOneShots = 8;

    Ref<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool playOnAwake = false;
    bool mute = false;

    AudioSource() = default;
    AudioSource(const AudioSource&) = default;  // fields only: a copy starts silent
    ~AudioSource() override;

    // Starts `clip` from the beginning (restarting it if it already plays).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `shot` once over whatever plays, with this source's settings times volumeScale. More than
    // kMaxOneShots at once: the oldest goes on but stops following the source.
    void PlayOneShot(Ref<AudioClip> shot, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the clip started with Play().
    float time() const;

    // The voice the clip started with Play() sounds on (tools and tests).
    VoiceId voice() const { return playback_.voice; }

    // A fire-and-forget positional sound at a point in the world (fully positional): no object of its own, so
    // firing one during a race costs no allocation.
    static void PlayClipAtPoint(Ref<AudioClip> clip, const Vector3& position, float volume = 1.0f,
                                float minDistance = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSubsystem;
    struct Shot {
        VoiceId voice;
        float volumeScale = 1.0f;
    };
    // What plays now; a copy of the source does not share it.
    struct Playback {
        VoiceId voice;
        std::array<Shot, kMaxOneShots> shots{};
        bool shotsLive = false;  // false only while every shot slot is empty
        bool registered = false;
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
        void Reset() {
            voice = {};
            shots = {};
            shotsLive = false;
            registered = false;
        }
    };
    bool CanPlay(const char* what) const;
    void StopAll();

    Playback playback_;
};

}  // namespace engine
