#pragma once
// DriftingUI: the point counters of a drift race.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Trelvik {

struct DriftingUI {
    // Shown in drift races only.
    engine::Ref<engine::SceneObject> driftPanel;
    engine::Ref<engine::Text> totalDriftPoints;
    engine::Ref<engine::Text> currentDriftPoints;
    engine::Ref<engine::Text> driftMultiplier;
    // "+ 2,000" or "Drift Failed!" for two seconds after a drift ends.
    engine::Ref<engine::Text> driftStatus;
    // The points each medal needs.
    engine::Ref<engine::Text> goldPoints;
    engine::Ref<engine::Text> silverPoints;
    engine::Ref<engine::Text> bronzePoints;

    void Remap(engine::RefRemap& remap) {
        remap(driftPanel);
        remap(totalDriftPoints);
        remap(currentDriftPoints);
        remap(driftMultiplier);
        remap(driftStatus);
        remap(goldPoints);
        remap(silverPoints);
        remap(bronzePoints);
    }
};

}  // namespace Trelvik
