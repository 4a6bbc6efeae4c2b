#include "game/presentation/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/GameData.h"

namespace Trelvik {

void SoundManager::Awake() {
    instance = this;
    SetVolume();
}

void SoundManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void SoundManager::PlayDefaultSound(const engine::Ref<engine::AudioClip>& clip) {
    (void)clip;
}

void SoundManager::StartMusic() {}

void SoundManager::SetVolume() {
    engine::AudioListener::volume = engine::KeyValueStore::GetFloat(GameData::masterVolumeKey, 1.0f);
}

}  // namespace Trelvik
