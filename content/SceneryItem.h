#pragma once
// SceneryItem: one tree, rock, grandstand or building standing around a track.
#include "engine/core/MathTypes.h"

namespace content {

struct SceneryItem {
    enum class Kind { Tree = 0, Rock = 1, Grandstand = 2, Building = 3 };

    Kind kind = Kind::Tree;
    engine::Vector3 position{0.0f};  // on the ground
    float yaw = 0;                   // degrees
    float scale = 1;
    float radius = 1;  // footprint, for keeping items apart and off the road
    int variant = 0;   // colour / shape variation
};

}  // namespace content
