#pragma once
// RacerLabelScale: keeps the opponents' floating name labels as readable on a phone held upright as on a wide
// screen. An upright race camera widens its view to show as much road from side to side, so every metre of the
// world, a label's letters among them, comes out smaller next to the screen's other writing (about 16:9 times on
// a phone). After every frame this grows the labels' letters, and the spacing of their lines, by what the widening
// took away (never below their own size, at most maxScale), and gives them their own size back on a wide screen.
//
// The labels are collected once, when the race is first seen running (they are made with the racers).
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

namespace Trelvik {

class RacerLabelScale : public engine::Behaviour {
    BR_COMPONENT(RacerLabelScale)
public:
    // The camera the labels are seen through; the main camera when unset.
    engine::Ref<engine::Camera> view;
    float maxScale = 2.0f;

    void LateUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // How much larger the labels are drawn for this camera now: 1 on a wide screen.
    float ScaleFor(const engine::Camera& camera) const;
    float scale() const { return applied_; }

private:
    struct Line {
        engine::Ref<engine::TextMesh> text;
        float size = 0, y = 0;  // as the label was made
    };
    void Collect();
    void Apply(float scale);

    std::vector<Line> lines_;
    float applied_ = 1.0f;
    bool collected_ = false;
};

}  // namespace Trelvik
