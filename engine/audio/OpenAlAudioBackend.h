#pragma once
// OpenAlAudioBackend: the sound card through OpenAL Soft. A fixed pool of sources is made at start; a clip is
// uploaded once, the first time it plays. Positions come already relative to the listener and already
// attenuated, so OpenAL only pans (its own distance model is off).
//
// Devices: the default output; OpenAL Soft's "No Output" device (headless runs on a machine without a sound
// card: ALSOFT_DRIVERS=null is set before the first OpenAL call, it mixes in real time and discards); or a
// loopback device that mixes only when asked (tests read the mixed samples).
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioDevice { Default, NoOutput, Loopback };

class OpenAlAudioBackend : public AudioBackend {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kLoopbackFrequency = 44100;

    // Null when the device cannot be opened; `error` then says why.
    static std::unique_ptr<OpenAlAudioBackend> Open(AudioDevice device, std::string& error);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    VoiceId Play(const AudioClip& clip, const VoiceParams& params, bool oneShot) override;
    void Preload(const AudioClip& clip) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    VoiceState State(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void SetListenerGain(float gain) override;
    const char* name() const override { return "OpenAL"; }

    int voiceCount() const;
    int uploadedClipCount() const;
    // Loopback device only: mixes the next `frames` stereo frames (two floats each) into `out`.
    bool RenderLoopback(float* out, int frames);

private:
    struct Impl;
    explicit OpenAlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
