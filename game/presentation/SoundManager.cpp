#include "game/presentation/SoundManager.h"

namespace Trelvik {

void SoundManager::Awake() { instance = this; }

void SoundManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void SoundManager::PlayDefaultSound(const engine::Ref<engine::AudioClip>& clip) { (void)clip; }

void SoundManager::StartMusic() {}

void SoundManager::SetVolume() {}

}  // namespace Trelvik
