/*
 * Moves a rig with its target in x and z and copies its heading, each behind its own switch.
 */
#include "game/presentation/MinimapFollowTarget.h"

#include "engine/core/Engine.h"

namespace Trelvik {

void MinimapFollowTarget::LateUpdate() {
    if (!target)
        if (engine::SceneObject* player = engine::FindWithTag("Player")) target = player->transform();
    const engine::Transform* aim = target.get();
    if (!aim) return;
    engine::Transform& rig = transform();
    if (followRotation) {
        const engine::Vector3 own = rig.eulerAngles();
        rig.SetEulerAngles(engine::Vector3(own.x, aim->eulerAngles().y, own.z));
    }
    if (followPosition) {
        const engine::Vector3 at = aim->position();
        // The height is a world y: at 100, a target at y 20 is 80 below.
        rig.SetPosition(engine::Vector3(at.x, height, at.z));
    }
}

}  // namespace Trelvik
