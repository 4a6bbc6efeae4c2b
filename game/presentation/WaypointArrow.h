#pragma once
// WaypointArrow: on the player's vehicle. Turns the scene's "WaypointArrow" towards the next route node the
// player has to pass, while the race runs; the arrow is off before the start, after the finish and on a ghost.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class Statistics;

class WaypointArrow : public engine::Behaviour {
    BR_COMPONENT(WaypointArrow)
public:
    static constexpr const char* kArrowName = "WaypointArrow";

    engine::Ref<Statistics> _stats;
    engine::Ref<engine::Transform> waypointArrow;
    float rotateSpeed = 2.0f;
    bool show = true;

    void Start() override;
    void Update() override;
    void RemapRefs(engine::RefRemap& remap) override;
};

}  // namespace Trelvik
