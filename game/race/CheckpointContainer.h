#pragma once
// CheckpointContainer: marks the parent of a track's checkpoints; racers collect the Checkpoint components below
// it in hierarchy order.
#include "engine/core/Component.h"

namespace Trelvik {

class CheckpointContainer : public engine::Behaviour {
    BR_COMPONENT(CheckpointContainer)
};

}  // namespace Trelvik
