/*
 * Plays sounds through two sources: the manager's own for cues and named sounds, and a child
 * object's, made by StartMusic, for the playlist. Awake publishes the instance, hooks button
 * clicks and applies the stored volume. From then on Update watches the music source and starts
 * the next track whenever it finds the last one stopped.
 */
#include "game/presentation/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/state/GameData.h"

namespace Trelvik {

namespace {
// Every button click in a scene with a sound manager sounds the same way, without any button knowing.
void ButtonClicked() {
    // The hook is a plain function that can outlive the manager, so it looks the instance up at
    // each click and stays silent once OnDestroy has cleared it.
    if (SoundManager* sound = SoundManager::instance.get(); sound && sound->clickEveryButton)
        sound->PlaySound(SoundManager::kButtonSound, true);
}
}  // namespace

void SoundManager::Awake() {
    instance = this;
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    engine::Button::onAnyClick = &ButtonClicked;
    SetVolume();
}

void SoundManager::Start() {
    // With the other two settings nothing plays until StartMusic is called from outside.
    if (musicStart == MusicStart::Immediate) StartMusic();
}

void SoundManager::OnDestroy() {
    // Another manager may have taken the slot since, and its entry must stay.
    if (instance.get() == this) instance.reset();
}

void SoundManager::RemapRefs(engine::RefRemap& remap) {
    remap(audioSource);
    remap(bgmAudio);
}

void SoundManager::PlayDefaultSound(const engine::Ref<engine::AudioClip>& clip) {
    engine::AudioSource* source = audioSource.get();
    if (!source || !clip) return;
    source->spatialBlend = 0.0f;
    source->PlayOneShot(clip);
}

void SoundManager::PlaySound(std::string_view name, bool sound2D) {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    // Set on every call because cues share this source, and the blend of the previous sound would
    // otherwise carry over.
    source->spatialBlend = sound2D ? 0.0f : 1.0f;
    for (const AdditionalGameSounds& named : additionalGameSounds)
        if (named.soundName == name && named.sound) source->PlayOneShot(named.sound);
}

void SoundManager::PlaySoundAtLocation(std::string_view name, const engine::Vector3& position) {
    for (const AdditionalGameSounds& named : additionalGameSounds)
        if (named.soundName == name && named.sound) engine::AudioSource::PlayClipAtPoint(named.sound, position);
}

void SoundManager::PlayClip(const engine::Ref<engine::AudioClip>& clip, const engine::Vector3& position, float volume,
                            float minDistance) {
    engine::AudioSource::PlayClipAtPoint(clip, position, volume, minDistance);
}

void SoundManager::StartMusic() {
    // A second call does nothing while the music source exists, so two playlists never overlap.
    if (backgroundMusic.empty() || bgmAudio) return;
    engine::SceneObject& object = engine::CreateObject("Background Music", &transform());
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    // Only a lone track loops; with several, each must end so that Update sees the source stop and
    // moves on.
    source.loop = backgroundMusic.size() == 1;
    source.spatialBlend = 0.0f;
    source.volume = musicVolume;
    bgmAudio = source;
    PlayTrack(playMode == PlayMode::Random ? RandomTrack() : 0);
}

void SoundManager::Update() {
    engine::AudioSource* music = bgmAudio.get();
    if (!music) return;
    if (!music->isPlaying()) {
        if (backgroundMusic.size() == 1) {
            PlayTrack(0);
        } else if (playMode == PlayMode::Random) {
            // Draws again until the track differs from the last one. The branch above has already
            // taken the one-track list, where this would never end.
            int next = RandomTrack();
            while (next == lastIndex) next = RandomTrack();
            PlayTrack(next);
        } else {
            // Three tracks run 0, 1, 2, then 0 again.
            trackIndex = trackIndex + 1 >= static_cast<int>(backgroundMusic.size()) ? 0 : trackIndex + 1;
            PlayTrack(trackIndex);
        }
    }
    // Written each frame, so a change to musicVolume is heard in the track already playing.
    music->volume = musicVolume;
}

int SoundManager::RandomTrack() const {
    return engine::Random::Range(0, static_cast<int>(backgroundMusic.size()));
}

void SoundManager::PlayTrack(int index) {
    engine::AudioSource* music = bgmAudio.get();
    // An index outside the list changes neither the clip nor lastIndex.
    if (!music || index < 0 || index >= static_cast<int>(backgroundMusic.size())) return;
    music->clip = backgroundMusic[static_cast<size_t>(index)];
    music->Play();
    lastIndex = index;
}

void SoundManager::SetVolume() {
    // Full volume when nothing is stored. The value is read only here, so a new setting needs
    // another call.
    engine::AudioListener::volume = engine::KeyValueStore::GetFloat(GameData::masterVolumeKey, 1.0f);
}

}  // namespace Trelvik
