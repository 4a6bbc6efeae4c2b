#pragma once
// DriftResults: the results of a drift race — points, time, the best and the longest drift, and the medal.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Trelvik {

struct DriftResults {
    engine::Ref<engine::Text> totalPoints;
    engine::Ref<engine::Text> driftRaceTime;
    engine::Ref<engine::Text> bestDrift;
    engine::Ref<engine::Text> longestDrift;
    engine::Ref<engine::Image> gold;
    engine::Ref<engine::Image> silver;
    engine::Ref<engine::Image> bronze;

    void Remap(engine::RefRemap& remap) {
        remap(totalPoints);
        remap(driftRaceTime);
        remap(bestDrift);
        remap(longestDrift);
        remap(gold);
        remap(silver);
        remap(bronze);
    }
};

}  // namespace Trelvik
