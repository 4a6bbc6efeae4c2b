#include "game/race/RankManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/race/Statistics.h"

namespace Trelvik {

void RankManager::Awake() { instance = this; }

void RankManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void RankManager::RefreshRacerCount() {
    int stillRacing = 0;
    const auto racers = engine::FindObjectsOfType<Statistics>();
    for (const Statistics* racer : racers)
        if (!racer->knockedOut) ++stillRacing;
    totalRacers = static_cast<int>(racers.size());
    currentRacers = stillRacing;
    engine::Log::Info("totalRacers " + std::to_string(totalRacers));
}

}  // namespace Trelvik
