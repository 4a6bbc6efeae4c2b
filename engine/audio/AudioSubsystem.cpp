/*
 * Turns sources and sounds fired at points into back-end voices and keeps them current. Start()
 * and PlayAt() work out the first gain and listener-relative position through ParamsFor() and
 * ParamsAt(); LateFrame() then repeats that for the registered sources and the point slots,
 * empties the entries of stopped voices and advances the back end. Sources find their subsystem
 * through Current(), which reads a shared list, and their playback state is changed both here and
 * by the sources themselves.
 */
#include "engine/audio/AudioSubsystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Every live subsystem, newest last: sources play through the newest.
std::vector<AudioSubsystem*>& Live() {
    static std::vector<AudioSubsystem*> live;
    return live;
}
}  // namespace

AudioSubsystem::AudioSubsystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    Live().push_back(this);
    sources_.reserve(64);
}

AudioSubsystem::~AudioSubsystem() {
    // The thread uses the back end by reference, so it must end before backend_ is destroyed. It
    // is started only by InstallDefault() for an engine that is not headless, hence the joinable()
    // check.
    if (clipMaker_.joinable()) clipMaker_.join();
    // Sources can outlive this subsystem. Clearing their voices and registered flag lets a later
    // subsystem register them afresh and keeps this back end's voice ids from reaching another.
    for (auto& ref : sources_)
        if (AudioSource* s = ref.get()) s->playback_.Reset();
    std::erase(Live(), this);
}

AudioSubsystem* AudioSubsystem::Current() {
    return Live().empty() ? nullptr : Live().back();
}

std::unique_ptr<AudioBackend> AudioSubsystem::OpenBackend(AudioDevice device) {
    std::string error;
    if (auto openal = OpenAlAudioBackend::Open(device, error)) return openal;
    Log::Warning("Audio: " + error + "; the game plays without sound");
    return std::make_unique<NullAudioBackend>();
}

NullAudioBackend& AudioSubsystem::InstallNull(Engine& engine) {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move: ownership passes to the subsystem but the object stays put, so the
    // reference holds as long as the subsystem keeps it.
    NullAudioBackend& null = *backend;
    Install(engine, std::move(backend));
    return null;
}

AudioSubsystem& AudioSubsystem::Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    return static_cast<AudioSubsystem&>(engine.AddSubsystem(std::make_unique<AudioSubsystem>(std::move(backend))));
}

AudioSubsystem& AudioSubsystem::InstallDefault(Engine& engine) {
    if (engine.headless()) return Install(engine, std::make_unique<NullAudioBackend>());
    AudioSubsystem& audio = Install(engine, OpenBackend(AudioDevice::Default));
    // Every sound made and handed to the device while the game starts, so neither a first play waits for it
    // nor the samples stay twice in memory.
    audio.clipMaker_ = std::thread([&backend = *audio.backend_] { ClipLibrary::Preload(backend); });
    return audio;
}

// With limits 2 and 10, distance 1 gives 1, distance 4 gives 0.5 and distance 50 gives 0.2. The
// small floor on the minimum avoids dividing by zero, and raising the maximum to at least that
// keeps the clamp's bounds in order.
float AudioSubsystem::Attenuation(float distance, float minDistance, float maxDistance) {
    const float lo = std::max(minDistance, 1e-3f);
    const float hi = std::max(maxDistance, lo);
    return lo / std::clamp(distance, lo, hi);
}

AudioSubsystem::Ears AudioSubsystem::Listener() const {
    Ears ears;
    ears.heard = !Engine::ShowsNothing();
    if (AudioListener* l = AudioListener::active()) {
        ears.position = l->transform().position();
        ears.rotation = l->transform().rotation();
    }
    return ears;
}

VoiceParams AudioSubsystem::ParamsAt(const Vector3& position, float volume, float blend, float minDistance,
                                     float maxDistance, const Ears& ears) {
    VoiceParams p;
    blend = std::clamp(blend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        if (!AudioListener::active() && !warnedNoListener_) {
            Log::Warning("Audio: no audio listener is enabled; positional sounds are heard from the world origin");
            warnedNoListener_ = true;
        }
        // Undoing the listener's rotation puts the offset in the listener's own frame. An
        // unrotated listener at (0, 0, 5) has a sound at (0, 0, 9) at (0, 0, 4). Rotation keeps
        // length, so the result also serves as the distance.
        const Vector3 relative = glm::inverse(ears.rotation) * (position - ears.position);
        const float attenuation = Attenuation(glm::length(relative), minDistance, maxDistance);
        p.position = relative * blend;
        // Blends between full volume and the attenuated one: attenuation 0.2 at blend 0.5 gives a
        // factor of 1 - 0.8 * 0.5 = 0.6. The position above is scaled by the same blend, drawing
        // the sound towards the listener.
        volume *= 1.0f + (attenuation - 1.0f) * blend;
    }
    p.gain = std::max(0.0f, volume);
    return p;
}

VoiceParams AudioSubsystem::ParamsFor(const AudioSource& s, float volumeScale, const Ears& ears) {
    if (!ears.heard) {
        VoiceParams silent;
        silent.gain = 0.0f;
        silent.pitch = s.pitch;
        return silent;
    }
    const Vector3 position = s.spatialBlend > 0.0f ? s.transform().position() : Vector3(0.0f);
    // Mute only takes the gain to zero; the voice runs on, so unmuting picks the clip up further
    // along.
    VoiceParams p =
        ParamsAt(position, s.mute ? 0.0f : s.volume * volumeScale, s.spatialBlend, s.minDistance, s.maxDistance, ears);
    p.pitch = s.pitch;
    return p;
}

void AudioSubsystem::Register(AudioSource& source) {
    if (source.playback_.registered) return;
    source.playback_.registered = true;
    sources_.push_back(Ref<AudioSource>(&source));
}

void AudioSubsystem::Unregister(AudioSource& source) {
    if (!source.playback_.registered) return;
    source.playback_.registered = false;
    std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return !r || r.get() == &source; });
}

VoiceId AudioSubsystem::Start(const AudioClip& clip, AudioSource& source, float volumeScale, bool oneShot) {
    // Covers a source enabled before this subsystem existed; unregistered, its voice would get no
    // frame updates. For one already registered this does nothing.
    Register(source);
    VoiceParams p = ParamsFor(source, volumeScale, Listener());
    p.loop = !oneShot && source.loop;
    return backend_->Play(clip, p, oneShot);
}

void AudioSubsystem::PlayAt(const AudioClip& clip, const Vector3& position, float volume, float minDistance) {
    PointShot* slot = nullptr;
    // An unused slot holds an empty voice, so a back end has to report that as Stopped for the
    // slot to be taken.
    for (PointShot& s : pointShots_)
        if (backend_->State(s.voice) == VoiceState::Stopped) {
            slot = &s;
            break;
        }
    // The full blend and the 500 limit must match those in LateFrame(), or the sound would change
    // at its first update.
    VoiceParams p = ParamsAt(position, volume, 1.0f, minDistance, 500.0f, Listener());
    VoiceId voice = backend_->Play(clip, p, true);
    // With every slot busy the sound still plays; it just stays where the listener was when it started.
    if (slot) *slot = {voice, position, volume, minDistance};
}

void AudioSubsystem::UpdateSource(AudioSource& s, const Ears& ears) {
    auto& pb = s.playback_;
    if (pb.voice) {
        if (backend_->State(pb.voice) == VoiceState::Stopped) {
            pb.voice = {};
        } else {
            VoiceParams p = ParamsFor(s, 1.0f, ears);
            // ParamsFor() leaves looping to its callers. Copying it here also carries a change of
            // the source's loop setting to a voice already playing.
            p.loop = s.loop;
            backend_->Update(pb.voice, p);
        }
    }
    // Most sources have no one-shot going most of the time: their slots are not looked at.
    if (!pb.shotsLive) return;
    bool live = false;
    for (auto& shot : pb.shots) {
        if (!shot.voice) continue;
        if (backend_->State(shot.voice) == VoiceState::Stopped) {
            shot.voice = {};
        } else {
            backend_->Update(shot.voice, ParamsFor(s, shot.volumeScale, ears));
            live = true;
        }
    }
    // Falls to false once a pass finds no one-shot still going; the next PlayOneShot() raises it
    // again.
    pb.shotsLive = live;
}

void AudioSubsystem::LateFrame() {
    backend_->SetListenerGain(std::clamp(AudioListener::volume, 0.0f, 1.0f));
    // Read once, so every sound updated this frame is placed against the same listener pose.
    const Ears ears = Listener();
    for (auto& ref : sources_)
        if (AudioSource* s = ref.get()) UpdateSource(*s, ears);
    for (PointShot& shot : pointShots_) {
        if (!shot.voice) continue;
        if (backend_->State(shot.voice) == VoiceState::Stopped)
            shot.voice = {};
        else
            backend_->Update(shot.voice, ParamsAt(shot.position, shot.volume, 1.0f, shot.minDistance, 500.0f, ears));
    }
    backend_->Advance(Time::unscaledDeltaTime());
}

void AudioSubsystem::OnSceneChanged() {
    // Sounds fired at points belonged to the old scene.
    for (PointShot& shot : pointShots_) {
        backend_->Stop(shot.voice);
        shot.voice = {};
    }
    // Sources that survive the change stay registered with their voices; only dead references go.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    warnedNoListener_ = false;
}

}  // namespace engine
