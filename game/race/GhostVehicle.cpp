#include "game/race/GhostVehicle.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/WaypointArrow.h"
#include "game/race/ProgressTracker.h"
#include "game/race/Statistics.h"

namespace Trelvik {

void GhostVehicle::StartGhost() {
    record = false;
    play = true;
    // A ghost is no racer: it must not be counted, ranked or timed, nor follow the route.
    for (Statistics* stats : gameObject().GetComponentsInChildren<Statistics>()) engine::Destroy(*stats);
    for (ProgressTracker* tracker : gameObject().GetComponentsInChildren<ProgressTracker>()) engine::Destroy(*tracker);
    // The player's arrow to the next waypoint is the player's alone.
    for (WaypointArrow* arrow : gameObject().GetComponentsInChildren<WaypointArrow>(true)) arrow->SetEnabled(false);
}

// Assignments keep each list's memory, so lap after lap the recording reuses what the longest lap took.
void GhostVehicle::CacheValues() {
    vehicleStateCache = vehicleState;
}

void GhostVehicle::UseCachedValues() {
    vehicleState = vehicleStateCache;
}

void GhostVehicle::ClearValues() {
    vehicleState.clear();
}

}  // namespace Trelvik
