/*
 * Plays the scene's numbered music tracks and effects through the AudioSource on each listed scene
 * object, looking the source up at call time. The music and sound switches are read from the
 * key-value store on each request, so a changed switch counts from the next call. Start applies
 * the stored master volume and publishes the instance through which other code can reach the
 * manager.
 */
#include "game/presentation/AudioManager.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameData.h"

void AudioManager::Start() {
    SetVolume();
    _instance = this;
}

void AudioManager::OnDestroy() {
    // Another manager may already have put itself in _instance, so only our own reference is
    // cleared.
    if (_instance.get() == this) _instance.reset();
}

void AudioManager::RemapRefs(engine::RefRemap& remap) {
    remap(musicArray);
    remap(soundArray);
}

bool AudioManager::MusicOn() {
    return engine::KeyValueStore::GetInt(GameData::musicKey) == 0;
}

void AudioManager::PlayMusic(int n) {
    if (!MusicOn()) return;
    if (n < 0 || n >= static_cast<int>(musicArray.size())) {
        engine::Log::Warning("The scene has no music track " + std::to_string(n) + ".");
        return;
    }
    engine::SceneObject* track = musicArray[static_cast<size_t>(n)].get();
    engine::AudioSource* source = track ? track->GetComponent<engine::AudioSource>() : nullptr;
    // A track already playing runs on instead of restarting, and SoundManager's volume is then
    // left alone too.
    if (!source || source->isPlaying()) return;
    source->Play();
    // The results' and the race end's music takes over from the race's playlist rather than playing over it.
    if (Trelvik::SoundManager* sound = Trelvik::SoundManager::instance.get()) sound->musicVolume = 0.0f;
}

void AudioManager::StopAllMusic() {
    if (!MusicOn()) return;
    for (const engine::Ref<engine::SceneObject>& track : musicArray)
        if (track)
            if (engine::AudioSource* source = track->GetComponent<engine::AudioSource>()) source->Stop();
}

void AudioManager::MuteAllMusic() {
    if (MusicOn()) SetMusicVolume(0.0f);
}

void AudioManager::UnMuteAllMusic() {
    if (MusicOn()) SetMusicVolume(1.0f);
}

// Leaves the switch check to the callers and changes only the volume, so the sources are not
// stopped.
void AudioManager::SetMusicVolume(float volume) {
    for (const engine::Ref<engine::SceneObject>& track : musicArray)
        if (track)
            if (engine::AudioSource* source = track->GetComponent<engine::AudioSource>()) source->volume = volume;
}

bool AudioManager::SoundOn() {
    return engine::KeyValueStore::GetInt(GameData::soundKey) == 0;
}

void AudioManager::PlaySound(int n) {
    // An empty list is accepted silently; a bad index into a filled one is logged.
    if (!SoundOn() || soundArray.empty()) return;
    if (n < 0 || n >= static_cast<int>(soundArray.size())) {
        engine::Log::Warning("The scene has no sound " + std::to_string(n) + ".");
        return;
    }
    engine::SceneObject* effect = soundArray[static_cast<size_t>(n)].get();
    if (engine::AudioSource* source = effect ? effect->GetComponent<engine::AudioSource>() : nullptr) source->Play();
}

void AudioManager::SetVolume() {
    // Full volume when nothing is stored yet.
    engine::AudioListener::volume = engine::KeyValueStore::GetFloat(GameData::masterVolumeKey, 1.0f);
}
