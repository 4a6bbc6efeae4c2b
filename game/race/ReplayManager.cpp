#include "game/race/ReplayManager.h"

namespace Trelvik {

void ReplayManager::Awake() { instance = this; }

void ReplayManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void ReplayManager::GetRacersAndStartRecording(const std::vector<Statistics*>& allRacers) {
    (void)allRacers;
    replayState = ReplayState::Recording;
}

}  // namespace Trelvik
