#pragma once
// MissionArrows: aiming the two direction arrows of the collecting missions — the player's arrow (the scene's
// PlayerArrowLookAt) and the opponents' arrow (the level manager's arrowDirRef, else the scene's
// AiArrowDirection), whose target the computer drivers steer for. A missing arrow is skipped.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class AiArrowDirection;
class PlayerArrowLookAt;

class MissionArrows {
public:
    static PlayerArrowLookAt* Player();
    static AiArrowDirection* Opponents();

    static void AimPlayer(engine::Transform* target);
    static void AimOpponents(engine::Transform* target);
    // Both arrows at the object (nothing changes for a null object).
    static void AimBoth(engine::SceneObject* target);
};

}  // namespace Trelvik
