/*
 * Each frame decides from the race state whether the arrow is shown, then turns it part of the way
 * towards the node at the racer's currentNodeNumber. The node comes from Statistics and the race
 * state from RaceManager; without a race the arrow is switched off.
 */
#include "game/presentation/WaypointArrow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace Trelvik {

void WaypointArrow::Start() {
    _stats = GetComponent<Statistics>();
    if (engine::SceneObject* arrow = engine::Find(kArrowName)) waypointArrow = arrow->transform();
}

void WaypointArrow::RemapRefs(engine::RefRemap& remap) {
    remap(_stats);
    remap(waypointArrow);
}

void WaypointArrow::Update() {
    // The arrow is only there to be seen: where nothing is, the base hook takes it out of the frame's pass.
    if (engine::Engine::ShowsNothing()) return engine::Component::Update();
    engine::Transform* arrow = waypointArrow.get();
    const Statistics* stats = _stats.get();
    // An empty path must stop here, because the clamp below needs a last index of at least 0.
    if (!arrow || !stats || stats->path.empty()) return;
    const RaceManager* race = RaceManager::instance.get();
    const bool running = show && race && race->raceStarted && !race->raceCompleted;
    if (!running) {
        if (arrow->gameObject().activeSelf()) arrow->gameObject().SetActive(false);
        return;
    }
    if (!arrow->gameObject().activeSelf()) arrow->gameObject().SetActive(true);
    const int last = static_cast<int>(stats->path.size()) - 1;
    const engine::Transform* node =
        stats->path[static_cast<size_t>(std::clamp(stats->currentNodeNumber, 0, last))].get();
    if (!node) return;
    const engine::Vector3 towards = node->position() - arrow->position();
    // With the arrow practically on the node (within 0.1 mm) there is no direction to look along,
    // so it keeps its heading.
    if (engine::Vec::SqrMagnitude(towards) < 1e-8f) return;
    // Covers a share of the remaining turn: at 0.02 s and a rotateSpeed of 2 that is 4% a frame,
    // so the arrow slows as it lines up.
    const engine::Quaternion turned = engine::Quat::Slerp(arrow->rotation(), engine::Quat::LookRotation(towards),
                                                          engine::Time::deltaTime() * rotateSpeed);
    // Only the yaw is kept, so the arrow stays level when the node lies higher or lower.
    arrow->SetEulerAngles(engine::Vector3(0.0f, engine::Quat::EulerAngles(turned).y, 0.0f));
}

}  // namespace Trelvik
