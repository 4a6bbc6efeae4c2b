#pragma once
// Checkpoint: a trigger volume across the track that racers register as they pass it — a speed trap that
// measures their speed, or a time checkpoint that adds to the clock of a checkpoint race.
#include "engine/core/Component.h"

namespace Trelvik {

class Checkpoint : public engine::Behaviour {
    BR_COMPONENT(Checkpoint)
public:
    enum class CheckpointType { Speedtrap = 0, TimeCheckpoint = 1 };

    CheckpointType checkpointType = CheckpointType::Speedtrap;
    // Seconds a time checkpoint adds to the racer's clock.
    float timeToAdd = 10.0f;
};

}  // namespace Trelvik
