#include "game/presentation/RacerPointer.h"

#include "engine/core/Engine.h"
#include "engine/core/Quat.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/Statistics.h"

namespace Trelvik {

void RacerPointer::Start() {
    const engine::Transform* racer = target.get();
    if (!racer) return;
    wantedHeight = racer->position().y + height;
    if (!inRacerPaint) return;
    const Statistics* stats = racer->gameObject().GetComponent<Statistics>();
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    // The pointer's own material: the template's is shared by every pointer.
    if (stats && renderer) renderer->material().color = stats->racerDetails.paint;
}

void RacerPointer::Update() {
    // The pointer is only there to be seen: where nothing is, the base hook takes it out of the frame's pass.
    if (engine::Engine::ShowsNothing()) return engine::Component::Update();
    const engine::Transform* racer = target.get();
    if (!racer) return;
    const engine::Vector3 at = racer->position();
    transform().SetPositionAndRotation(engine::Vector3(at.x, wantedHeight, at.z),
                                       engine::Quat::Euler(0.0f, engine::Quat::Yaw(racer->rotation()), 0.0f));
}

}  // namespace Trelvik
