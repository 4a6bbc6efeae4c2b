#include "game/race/ReplayManager.h"

#include "game/race/Statistics.h"
#include "game/vehicle/Car_Controller.h"

namespace Trelvik {

void ReplayManager::Awake() {
    instance = this;
}

void ReplayManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void ReplayManager::RemapRefs(engine::RefRemap& remap) {
    for (Racer& slot : racers) {
        remap(slot.racer);
        remap(slot.carController);
    }
}

void ReplayManager::GetRacersAndStartRecording(const std::vector<Statistics*>& allRacers) {
    racers.resize(allRacers.size());
    for (size_t i = 0; i < allRacers.size(); ++i) {
        Racer& slot = racers[i];
        slot.racer = allRacers[i]->transform();
        slot.carController = allRacers[i]->GetComponent<Car_Controller>();
    }
    replayState = ReplayState::Recording;
}

void ReplayManager::StopRecording() {
    replayState = ReplayState::NONE;
    TotalFrames = GetTotalFrames();
}

int ReplayManager::GetTotalFrames() const {
    return racers.empty() ? 0 : static_cast<int>(racers.front().vehicleState.size());
}

}  // namespace Trelvik
