/*
 * Points the player's and the opponents' arrows at a target by writing their target fields. The
 * arrows are looked up on each call, so no pointer to them is kept from one scene to the next.
 */
#include "game/career/MissionArrows.h"

#include "engine/core/Engine.h"
#include "game/career/Levelmanager.h"
#include "game/presentation/AiArrowDirection.h"
#include "game/presentation/PlayerArrowLookAt.h"

namespace Trelvik {

PlayerArrowLookAt* MissionArrows::Player() {
    return engine::FindObjectOfType<PlayerArrowLookAt>(true);
}

AiArrowDirection* MissionArrows::Opponents() {
    if (const Levelmanager* level = Levelmanager::mee.get())
        if (AiArrowDirection* arrow = level->arrowDirRef.get()) return arrow;
    return engine::FindObjectOfType<AiArrowDirection>(true);
}

void MissionArrows::AimPlayer(engine::Transform* target) {
    if (PlayerArrowLookAt* arrow = Player()) arrow->target = target;
}

void MissionArrows::AimOpponents(engine::Transform* target) {
    if (AiArrowDirection* arrow = Opponents()) arrow->target = target;
}

void MissionArrows::AimBoth(engine::SceneObject* target) {
    // A null object leaves both arrows as they are; AimPlayer and AimOpponents instead store a
    // null target as given.
    if (!target) return;
    AimPlayer(&target->transform());
    AimOpponents(&target->transform());
}

}  // namespace Trelvik
