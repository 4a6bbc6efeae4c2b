#pragma once
// RacerPointer: a marker hovering high above a racer, turning with it. With inRacerPaint it takes the paint of its
// racer's vehicle (its Statistics' details) when it first shows, so each opponent on the map is told apart as its
// minimap dot is.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class RacerPointer : public engine::Behaviour {
    BR_COMPONENT(RacerPointer)
public:
    engine::Ref<engine::Transform> target;
    float height = 25.0f;  // above the racer's starting height
    float wantedHeight = 0.0f;
    bool inRacerPaint = false;

    void Start() override;
    void Update() override;
    void RemapRefs(engine::RefRemap& remap) override { remap(target); }
};

}  // namespace Trelvik
