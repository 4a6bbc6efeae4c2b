#pragma once
// PlayerArrowLookAt: the player's direction arrow in the collecting missions. Every frame it turns its object to
// look at its target — the next goal, the drop point of the flag the player carries, or the opponent that took
// the flag from the player — while the target exists. One per scene.
#include "game/presentation/LookAtTarget.h"

namespace Trelvik {

class PlayerArrowLookAt : public LookAtTarget {
    BR_COMPONENT(PlayerArrowLookAt)
};

}  // namespace Trelvik
