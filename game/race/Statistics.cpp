#include "game/race/Statistics.h"

#include "engine/core/SceneObject.h"

namespace Trelvik {

void Statistics::Awake() {
    // The ghost copy of the player's car is retagged before it wakes, so it never takes this over.
    if (CompareTag("Player")) mee = this;
}

void Statistics::OnDestroy() {
    if (mee.get() == this) mee.reset();
}

}  // namespace Trelvik
