/*
 * Plays clips on a pool of OpenAL sources, or mixes them into memory on the loopback device. Open
 * loads the library, then makes the device, the context and the sources, in that order, and gives
 * a backend only if it got at least one source. Play picks a source, fetches the clip's buffer and
 * starts it; later calls pass the returned id through Find. Preload can add to the same buffer map
 * from another thread, so lookups and uploads hold buffersLock, while the voices have no lock of
 * their own.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/OpenAlLibrary.h"

namespace engine {
namespace {
// Packs both halves of the clip's id into one map key: index 3, generation 2 gives 0x300000002. A
// reused index with a new generation therefore gets its own buffer.
uint64_t ClipKey(const AudioClip& clip) {
    return (static_cast<uint64_t>(clip.id().index) << 32) | clip.id().generation;
}
}  // namespace

struct OpenAlAudioBackend::Impl {
    struct Voice {
        ALuint source = 0;
        uint32_t generation = 0;
        // Set by Play and cleared by Stop. A sound that ends by itself stays claimed; FreeVoice
        // learns from the source's state that the slot can be taken again.
        bool claimed = false;
        bool oneShot = false;
        // The value of playCounter at the start: an order of plays, not a time.
        uint64_t startedAt = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<Voice> voices;
    // The clips' copies on the device; the clip maker's thread fills it too.
    std::unordered_map<uint64_t, ALuint> buffers;
    std::mutex buffersLock;
    uint64_t playCounter = 0;
    bool reportedFull = false;
    std::atomic<bool> reportedError = false;  // set from the clip maker's thread too

    // Also cleans up after an Open that failed halfway, so the context and device may still be
    // null. Sources go before buffers because OpenAL refuses to delete a buffer that a source
    // still holds, and the context must be current for both. The device closes last, once its
    // context is gone.
    ~Impl() {
        if (context) {
            al::alcMakeContextCurrent(context);
            for (Voice& v : voices) {
                al::alSourceStop(v.source);
                al::alSourcei(v.source, AL_BUFFER, 0);
                al::alDeleteSources(1, &v.source);
            }
            for (auto& [key, buffer] : buffers) al::alDeleteBuffers(1, &buffer);
            al::alcMakeContextCurrent(nullptr);
            al::alcDestroyContext(context);
        }
        if (device) al::alcCloseDevice(device);
    }

    // alGetError also clears the stored error, so it is read on every call, even after the one
    // warning has been logged; otherwise an old error would be blamed on a later step.
    void CheckError(const char* what) {
        const ALenum err = al::alGetError();
        if (err == AL_NO_ERROR || reportedError.exchange(true)) return;
        Log::Warning(std::string("Audio: OpenAL error ") + std::to_string(err) + " while " + what + " (reported once)");
    }

    // Index 0 means no voice. A stopped voice or one whose slot was taken by a newer sound gives
    // null, so an old id cannot touch the sound that replaced it.
    Voice* Find(VoiceId id) {
        if (id.index == 0 || id.index > voices.size()) return nullptr;
        Voice& v = voices[id.index - 1];
        return v.generation == id.generation && v.claimed ? &v : nullptr;
    }

    static ALint SourceState(const Voice& v) {
        ALint state = AL_STOPPED;
        al::alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state;
    }

    // A free source, or the oldest one-shot when every source is busy; -1 when only loops and music play.
    int FreeVoice() {
        // The first idle slot wins at once; a one-shot is only given up when the whole pool has
        // been searched. With busy one-shots started as 12, 7 and 9, the one with 7 is cut off. A
        // paused one-shot counts as busy and can be cut off too.
        int oldestShot = -1;
        for (int i = 0; i < static_cast<int>(voices.size()); ++i) {
            Voice& v = voices[i];
            if (!v.claimed) return i;
            const ALint state = SourceState(v);
            if (state == AL_STOPPED || state == AL_INITIAL) return i;
            if (v.oneShot && (oldestShot < 0 || v.startedAt < voices[oldestShot].startedAt)) oldestShot = i;
        }
        return oldestShot;
    }

    ALuint BufferFor(const AudioClip& clip) {
        std::lock_guard lock(buffersLock);
        return BufferForLocked(clip);
    }
    // The caller must hold buffersLock. Preload needs this form because it already has the lock,
    // and locking a std::mutex twice on one thread is not allowed. The conversion to 16-bit also
    // runs under the lock, so Preload cannot release the samples in the middle of it.
    ALuint BufferForLocked(const AudioClip& clip) {
        auto it = buffers.find(ClipKey(clip));
        if (it != buffers.end()) return it->second;
        ALuint buffer = 0;
        al::alGenBuffers(1, &buffer);
        const std::vector<int16_t> pcm = clip.ToPcm16();
        al::alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                         clip.frequency());
        CheckError("uploading a clip");
        buffers.emplace(ClipKey(clip), buffer);
        return buffer;
    }

    static void Apply(ALuint source, const VoiceParams& p) {
        // OpenAL rejects a negative gain and would keep the source's previous value, so it is
        // raised to 0 first.
        al::alSourcef(source, AL_GAIN, std::max(0.0f, p.gain));
        al::alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.0f, 10.0f));
        // The game's z points ahead; OpenAL's listener looks down -z.
        al::alSource3f(source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        al::alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }
};

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlAudioBackend::~OpenAlAudioBackend() = default;

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(AudioDevice which, std::string& error) {
    if (!al::Load(error)) return nullptr;
    auto impl = std::make_unique<Impl>();
    if (which == AudioDevice::Loopback) {
        if (!al::alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "OpenAL has no loopback device";
            return nullptr;
        }
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(al::alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        // Extension functions are fetched by name at run time and can come back null, so both are
        // checked before the device is accepted.
        impl->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(al::alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        impl->device = openLoopback ? openLoopback(nullptr) : nullptr;
        if (!impl->device || !impl->renderSamples) {
            error = "the OpenAL loopback device could not be opened";
            return nullptr;
        }
        // Pairs of name and value, ended by 0. Stereo floats are what RenderLoopback promises its
        // caller, so the two must change together.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kLoopbackFrequency,
                                     0};
        impl->context = al::alcCreateContext(impl->device, attributes);
    } else {
        // OpenAL Soft reads its driver list once, at its first call: this only works before anything else
        // in the process has touched OpenAL.
        if (which == AudioDevice::NoOutput) setenv("ALSOFT_DRIVERS", "null", 1);
        impl->device = al::alcOpenDevice(nullptr);
        if (!impl->device) {
            error = "no sound device could be opened";
            return nullptr;
        }
        impl->context = al::alcCreateContext(impl->device, nullptr);
    }
    // The current context is shared by the whole process, so uploads from the clip maker's thread
    // reach it as well.
    if (!impl->context || !al::alcMakeContextCurrent(impl->context)) {
        error = "OpenAL could not start on the sound device";
        return nullptr;
    }
    // Drops any earlier error, so the check in the loop below sees only what alGenSources did.
    al::alGetError();
    al::alDistanceModel(AL_NONE);
    for (int i = 0; i < kMaxVoices; ++i) {
        ALuint source = 0;
        al::alGenSources(1, &source);
        // A device may offer fewer than kMaxVoices sources; the pool is then simply smaller. It
        // does not change size after this, so slot numbers stay valid.
        if (al::alGetError() != AL_NO_ERROR) break;
        // Positions are measured from the listener, which therefore never has to be moved.
        al::alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        impl->voices.push_back({source});
    }
    if (impl->voices.empty()) {
        error = "OpenAL gave no sources to play sounds on";
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

VoiceId OpenAlAudioBackend::Play(const AudioClip& clip, const VoiceParams& params, bool oneShot) {
    const int slot = impl_->FreeVoice();
    if (slot < 0) {
        if (!impl_->reportedFull)
            Log::Warning("Audio: all " + std::to_string(impl_->voices.size()) + " voices are playing loops; \"" +
                         clip.name() + "\" and later sounds like it are dropped");
        impl_->reportedFull = true;
        return {};
    }
    Impl::Voice& v = impl_->voices[slot];
    // A source that is playing or paused does not accept a new buffer, so it must stop first, also
    // when a one-shot is being replaced.
    al::alSourceStop(v.source);
    al::alSourcei(v.source, AL_BUFFER, static_cast<ALint>(impl_->BufferFor(clip)));
    Impl::Apply(v.source, params);
    al::alSourcePlay(v.source);
    impl_->CheckError("starting a sound");
    // From here on the id of the sound that had this slot before no longer passes Find.
    ++v.generation;
    v.claimed = true;
    v.oneShot = oneShot;
    v.startedAt = ++impl_->playCounter;
    return {static_cast<uint32_t>(slot + 1), v.generation};
}

void OpenAlAudioBackend::Preload(const AudioClip& clip) {
    clip.data();  // made first, so a play of another clip meanwhile does not wait for it
    // Held until the samples are released, so a Play on another thread either finds the buffer
    // ready or waits for it.
    std::lock_guard lock(impl_->buffersLock);
    impl_->BufferForLocked(clip);
    // The device holds the sound now; the samples here are made again only if something reads them.
    clip.ReleaseSamples();
}

void OpenAlAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
    if (Impl::Voice* v = impl_->Find(voice)) Impl::Apply(v->source, params);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    if (Impl::Voice* v = impl_->Find(voice)) {
        al::alSourceStop(v->source);
        v->claimed = false;
    }
}

// The state is checked first because alSourcePlay resumes only a paused source: a playing or
// finished one would start again from the beginning.
void OpenAlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    const ALint state = Impl::SourceState(*v);
    if (paused && state == AL_PLAYING) al::alSourcePause(v->source);
    if (!paused && state == AL_PAUSED) al::alSourcePlay(v->source);
}

VoiceState OpenAlAudioBackend::State(VoiceId voice) const {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return VoiceState::Stopped;
    switch (Impl::SourceState(*v)) {
        case AL_PLAYING:
            return VoiceState::Playing;
        case AL_PAUSED:
            return VoiceState::Paused;
        // A source that has run out counts as stopped, though its slot is still claimed.
        default:
            return VoiceState::Stopped;
    }
}

float OpenAlAudioBackend::Time(VoiceId voice) const {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return 0.0f;
    ALfloat seconds = 0.0f;
    // The offset is a place in the clip, so a loop starts again from 0 with each round and pitch
    // changes how fast it moves.
    al::alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioBackend::SetListenerGain(float gain) {
    al::alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

int OpenAlAudioBackend::voiceCount() const {
    return static_cast<int>(impl_->voices.size());
}
int OpenAlAudioBackend::uploadedClipCount() const {
    std::lock_guard lock(impl_->buffersLock);
    return static_cast<int>(impl_->buffers.size());
}

// Gives false and leaves `out` untouched on other devices. `out` needs room for two floats a
// frame: 512 frames take 1024 floats.
bool OpenAlAudioBackend::RenderLoopback(float* out, int frames) {
    if (!impl_->renderSamples) return false;
    impl_->renderSamples(impl_->device, out, frames);
    return true;
}

}  // namespace engine
