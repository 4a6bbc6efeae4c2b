#pragma once
// NullAudioBackend: plays nothing, but keeps time like a device would (by the frame time it is given) and writes
// down every clip started, so tests and headless runs can check what the game played. The log keeps the latest
// plays (the older half goes once it is full), so a long headless race neither grows it nor allocates for it.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct PlayRecord {
        std::string clip;
        bool oneShot = false;
        bool loop = false;
        float volume = 0.0f;  // the gain it started with (source volume, scale and distance)
        float pitch = 1.0f;
        Vector3 position{0.0f};
        double time = 0.0;  // game time when it started
    };

    static constexpr size_t kMaxPlays = 4096;

    NullAudioBackend();
    VoiceId Play(const AudioClip& clip, const VoiceParams& params, bool oneShot) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    VoiceState State(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void SetListenerGain(float gain) override { listenerGain_ = gain; }
    void Advance(float dt) override;
    const char* name() const override { return "null"; }

    const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    int CountPlays(std::string_view clip) const;
    float listenerGain() const { return listenerGain_; }
    // The parameters a voice has now (after the last update).
    const VoiceParams* Params(VoiceId voice) const;
    int playingCount() const;

private:
    struct Voice {
        uint32_t generation = 0;
        VoiceState state = VoiceState::Stopped;
        VoiceParams params;
        float length = 0.0f;
        float time = 0.0f;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    std::vector<Voice> voices_;
    std::vector<PlayRecord> plays_;
    float listenerGain_ = 1.0f;
};

}  // namespace engine
