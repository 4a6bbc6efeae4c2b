#include "game/presentation/RacerName.h"

#include "engine/core/Engine.h"
#include "engine/core/Quat.h"
#include "game/race/Statistics.h"

namespace Trelvik {

void RacerName::RemapRefs(engine::RefRemap& remap) {
    remap(target);
    remap(target_stats);
    remap(player);
}

void RacerName::Initialize() {
    engine::Transform* racer = target.get();
    if (!racer) return;
    engine::Transform& label = transform();
    label.SetPosition(racer->localPosition() + positionOffset);
    const engine::Vector3 own = label.eulerAngles();
    label.SetEulerAngles(engine::Vector3(own.x, racer->eulerAngles().y, own.z));
    label.SetParent(racer);
    target_stats = racer->gameObject().GetComponent<Statistics>();
    player = engine::FindWithTag("Player");
}

}  // namespace Trelvik
