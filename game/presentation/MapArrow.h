#pragma once
// MapArrow: the player's arrow in the middle of the canvas minimap.
#include "engine/core/Component.h"
#include "engine/core/Quat.h"
#include "engine/ui/Image.h"

namespace Trelvik {

class MapArrow : public engine::Behaviour {
    BR_COMPONENT(MapArrow)
public:
    engine::Ref<engine::Image> arrow;

    void Awake() override {
        if (!arrow) arrow = GetComponent<engine::Image>();
    }
    void RemapRefs(engine::RefRemap& remap) override { remap(arrow); }

    // Turns the arrow on the screen, degrees counter-clockwise.
    void SetRotation(float degrees) { transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, degrees)); }
    float rotation() const { return transform().localEulerAngles().z; }
};

}  // namespace Trelvik
