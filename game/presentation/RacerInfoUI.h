#pragma once
// RacerInfoUI: one row of a racer list — the starting grid, the standings beside the road and the results table.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Trelvik {

struct RacerInfoUI {
    engine::Ref<engine::Text> position;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> vehicleName;
    engine::Ref<engine::Text> bestLapTime;
    engine::Ref<engine::Text> totalTime;

    void Remap(engine::RefRemap& remap) {
        remap(position);
        remap(name);
        remap(vehicleName);
        remap(bestLapTime);
        remap(totalTime);
    }
};

}  // namespace Trelvik
