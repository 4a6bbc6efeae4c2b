#include "game/presentation/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/GameData.h"

namespace Trelvik {

void SoundManager::Awake() {
    instance = this;
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    SetVolume();
}

void SoundManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void SoundManager::RemapRefs(engine::RefRemap& remap) {
    remap(audioSource);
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
    source->spatialBlend = sound2D ? 0.0f : 1.0f;
    for (const AdditionalGameSounds& named : additionalGameSounds)
        if (named.soundName == name && named.sound) source->PlayOneShot(named.sound);
}

void SoundManager::StartMusic() {}

void SoundManager::SetVolume() {
    engine::AudioListener::volume = engine::KeyValueStore::GetFloat(GameData::masterVolumeKey, 1.0f);
}

}  // namespace Trelvik
