#pragma once
// RacingUI: the in-race labels of the race display.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Trelvik {

struct RacingUI {
    // The countdown: the numbers, "GO!", then empty.
    engine::Ref<engine::Text> countdown;
    // Short race messages ("Final Lap!", knock-outs); they fade out and queue up.
    engine::Ref<engine::Text> raceInfo;
    // The word the race ends on ("RACE COMPLETED", "You lost the race", "TIME OUT").
    engine::Ref<engine::Text> finishedText;
};

}  // namespace Trelvik
