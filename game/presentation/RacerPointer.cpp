#include "game/presentation/RacerPointer.h"

#include "engine/core/Engine.h"
#include "engine/core/Quat.h"

namespace Trelvik {

void RacerPointer::Start() {
    if (const engine::Transform* racer = target.get()) wantedHeight = racer->position().y + height;
}

void RacerPointer::Update() {
    const engine::Transform* racer = target.get();
    if (!racer || engine::Engine::ShowsNothing()) return;  // the pointer is only there to be seen
    const engine::Vector3 at = racer->position();
    transform().SetPositionAndRotation(engine::Vector3(at.x, wantedHeight, at.z),
                                       engine::Quat::Euler(0.0f, engine::Quat::Yaw(racer->rotation()), 0.0f));
}

}  // namespace Trelvik
