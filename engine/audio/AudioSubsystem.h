#pragma once
// AudioSubsystem: owns the audio back end and, once per frame after LateUpdate, moves every playing sound to
// where its source is now as heard by the listener, with its current volume and pitch. Loudness by distance is
// worked out here, the same for every back end. Audio runs on unscaled time: pausing the game (timeScale 0)
// does not stop the music; the game silences it through AudioListener::volume.
#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioSource;
class Engine;
class NullAudioBackend;

class AudioSubsystem : public Subsystem {
public:
    static constexpr int kMaxPointShots = 32;

    explicit AudioSubsystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSubsystem() override;

    // The subsystem sources play through (the one made last), or null.
    static AudioSubsystem* Current();

    void LateFrame() override;
    void OnSceneChanged() override;

    AudioBackend& backend() { return *backend_; }

    // An OpenAL device; when it cannot be opened, one warning and a null back end.
    static std::unique_ptr<AudioBackend> OpenBackend(AudioDevice device);
    // Adds an audio subsystem with a null back end to `engine` and returns the back end (tests, headless runs).
    static NullAudioBackend& InstallNull(Engine& engine);
    static AudioSubsystem& Install(Engine& engine, std::unique_ptr<AudioBackend> backend);
    // The usual choice: the recording null back end for a headless engine (repeatable, no device), the sound
    // card otherwise (falling back to null with one warning).
    static AudioSubsystem& InstallDefault(Engine& engine);

    // Loudness 0 .. 1 by distance for a positional sound (minDistance / distance, held between the two limits).
    static float Attenuation(float distance, float minDistance, float maxDistance);

private:
    friend class AudioSource;
    struct Ears {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // False in a run that plays nothing aloud (Engine::ShowsNothing): a voice then needs only what decides
        // when it ends, its pitch and its looping.
        bool heard = true;
    };
    struct PointShot {
        VoiceId voice;
        Vector3 position{0.0f};
        float volume = 1.0f;
        float minDistance = 1.0f;
    };

    Ears Listener() const;
    VoiceParams ParamsFor(const AudioSource& source, float volumeScale, const Ears& ears);
    VoiceParams ParamsAt(const Vector3& position, float volume, float blend, float minDistance, float maxDistance,
                         const Ears& ears);
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    VoiceId Start(const AudioClip& clip, AudioSource& source, float volumeScale, bool oneShot);
    void PlayAt(const AudioClip& clip, const Vector3& position, float volume, float minDistance);
    void UpdateSource(AudioSource& source, const Ears& ears);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    std::array<PointShot, kMaxPointShots> pointShots_{};
    bool warnedNoListener_ = false;
    // With a sound device, every clip is made in the background from the start, so a race's first sounds do not
    // wait for their samples (a clip not done yet is finished by whoever reads it first).
    std::thread clipMaker_;
};

}  // namespace engine
