#pragma once
// Rewards: the reward labels of the level-complete screen — the currency earned and the finishing place.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Trelvik {

struct Rewards {
    // The currency the finishing position earned.
    engine::Ref<engine::Text> rewardCurrency;
    // The finishing position, and its ordinal suffix ("st", "nd", "rd", "th").
    engine::Ref<engine::Text> RacePosTxt;
    engine::Ref<engine::Text> racePosTag;

    void Remap(engine::RefRemap& remap) {
        remap(rewardCurrency);
        remap(RacePosTxt);
        remap(racePosTag);
    }
};

}  // namespace Trelvik
