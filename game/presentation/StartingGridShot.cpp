/*
 * Carries two points from the car's own axes into world space, one to stand at and one to look at,
 * so the view moves and turns with the car.
 */
#include "game/presentation/StartingGridShot.h"

#include "engine/core/Engine.h"

namespace Trelvik {

void StartingGridShot::Start() {
    camera_ = GetComponent<engine::Camera>();
}

void StartingGridShot::LateUpdate() {
    if (engine::Engine::ShowsNothing()) return;  // a camera only places what is seen
    if (const engine::Camera* camera = camera_.get(); camera && !camera->enabled()) return;
    // Until a target is set or found, the tag is looked up again each frame, so a player spawned
    // late is still picked up.
    if (!target)
        if (engine::SceneObject* player = engine::FindWithTag("Player")) target = player->transform();
    const engine::Transform* car = target.get();
    if (!car) return;
    engine::Transform& t = transform();
    t.SetPosition(car->TransformPoint(offset));
    t.LookAt(car->TransformPoint(lookAt));
}

}  // namespace Trelvik
