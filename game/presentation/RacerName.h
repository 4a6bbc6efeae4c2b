#pragma once
// RacerName: the floating name label over an opponent, showing its position, name and distance to the player.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class Statistics;

class RacerName : public engine::Behaviour {
    BR_COMPONENT(RacerName)
public:
    enum class DisplayMode { OnlyRankAhead = 0, AlwaysDisplay = 1 };

    DisplayMode displayMode = DisplayMode::OnlyRankAhead;
    engine::Ref<engine::Transform> target;
    engine::Ref<Statistics> target_stats;
    engine::Vector3 positionOffset{0.0f, 1.5f, 0.5f};
    float visibleDistance = 30.0f;
    engine::Ref<engine::SceneObject> player;

    void RemapRefs(engine::RefRemap& remap) override;

    // Hangs the label over its target: called once the race manager has set the target.
    void Initialize();
};

}  // namespace Trelvik
