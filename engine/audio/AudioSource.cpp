/*
 * Starts, stops and queries the voices of one source, passing the requests on to the newest audio
 * subsystem. Play() and PlayOneShot() go through CanPlay() first, then keep the voice the
 * subsystem returns, either as the main voice or in one of a fixed number of one-shot slots. From
 * then on the subsystem's frame update adjusts those voices and empties the entries of finished
 * ones. With no subsystem, nothing starts and the queries answer false or 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

AudioSource::~AudioSource() {
    StopAll();
    if (AudioSubsystem* audio = AudioSubsystem::Current()) audio->Unregister(*this);
}

// A disabled source is refused with a warning, a missing subsystem without one. Callers rely on a
// true result to dereference Current() unchecked.
bool AudioSource::CanPlay(const char* what) const {
    if (!hasOwner() || !isActiveAndEnabled()) {
        Log::Warning(std::string("Audio: the audio source on \"") + (hasOwner() ? name() : std::string("?")) +
                     "\" can not " + what + " while it or its object is disabled");
        return false;
    }
    return AudioSubsystem::Current() != nullptr;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    AudioSubsystem& audio = *AudioSubsystem::Current();
    // The old voice stops before the clip is checked, so Play() without a clip still silences what
    // was playing.
    if (playback_.voice) audio.backend().Stop(playback_.voice);
    playback_.voice = {};
    if (!clip) {
        Log::Warning("Audio: the audio source on \"" + name() + "\" has no clip to play");
        return;
    }
    playback_.voice = audio.Start(*clip, *this, 1.0f, false);
}

void AudioSource::StopAll() {
    AudioSubsystem* audio = AudioSubsystem::Current();
    if (!audio) return;
    audio->backend().Stop(playback_.voice);
    playback_.voice = {};
    for (Shot& shot : playback_.shots) {
        audio->backend().Stop(shot.voice);
        shot.voice = {};
    }
    playback_.shotsLive = false;
}

void AudioSource::Stop() {
    StopAll();
}

void AudioSource::Pause() {
    if (AudioSubsystem* audio = AudioSubsystem::Current()) audio->backend().SetPaused(playback_.voice, true);
}

void AudioSource::UnPause() {
    if (AudioSubsystem* audio = AudioSubsystem::Current()) audio->backend().SetPaused(playback_.voice, false);
}

void AudioSource::PlayOneShot(Ref<AudioClip> shot, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!shot) {
        Log::Warning("Audio: the audio source on \"" + name() + "\" was asked to play a missing clip once");
        return;
    }
    AudioSubsystem& audio = *AudioSubsystem::Current();
    // A free slot, else the oldest: the oldest is the first in the list, so everything moves up one.
    Shot* slot = nullptr;
    // A slot whose voice has ended counts as free even before the next frame update empties it.
    for (Shot& s : playback_.shots)
        if (!s.voice || audio.backend().State(s.voice) == VoiceState::Stopped) {
            slot = &s;
            break;
        }
    if (!slot) {
        // With all eight slots busy, slots 1 to 7 move to 0 to 6. The voice from slot 0 is
        // forgotten, not stopped, and the new shot goes into slot 7.
        std::move(playback_.shots.begin() + 1, playback_.shots.end(), playback_.shots.begin());
        slot = &playback_.shots.back();
    }
    *slot = {audio.Start(*shot, *this, volumeScale, true), volumeScale};
    // Without this flag UpdateSource() would skip the slots and the shot would not follow the
    // source.
    playback_.shotsLive = true;
}

bool AudioSource::isPlaying() const {
    AudioSubsystem* audio = AudioSubsystem::Current();
    if (!audio) return false;
    if (audio->backend().State(playback_.voice) == VoiceState::Playing) return true;
    for (const Shot& s : playback_.shots)
        if (audio->backend().State(s.voice) == VoiceState::Playing) return true;
    return false;
}

float AudioSource::time() const {
    AudioSubsystem* audio = AudioSubsystem::Current();
    return audio ? audio->backend().Time(playback_.voice) : 0.0f;
}

void AudioSource::PlayClipAtPoint(Ref<AudioClip> clip, const Vector3& position, float volume, float minDistance) {
    AudioSubsystem* audio = AudioSubsystem::Current();
    if (!audio || !clip) return;
    audio->PlayAt(*clip, position, volume, minDistance);
}

void AudioSource::OnEnable() {
    if (AudioSubsystem* audio = AudioSubsystem::Current()) audio->Register(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    StopAll();
    if (AudioSubsystem* audio = AudioSubsystem::Current()) audio->Unregister(*this);
}

void AudioSource::OnDestroy() {
    StopAll();
}

}  // namespace engine
