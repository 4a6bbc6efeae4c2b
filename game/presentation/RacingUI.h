#pragma once
// RacingUI: the in-race labels of the race display.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Trelvik {

struct RacingUI {
    // The countdown: the numbers, "GO!", then empty.
    engine::Ref<engine::Text> countdown;
};

}  // namespace Trelvik
