#include "game/race/GhostVehicle.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/race/Statistics.h"

namespace Trelvik {

void GhostVehicle::StartGhost() {
    record = false;
    play = true;
    // A ghost is no racer: it must not be counted, ranked or timed.
    for (Statistics* stats : gameObject().GetComponentsInChildren<Statistics>()) engine::Destroy(*stats);
}

}  // namespace Trelvik
