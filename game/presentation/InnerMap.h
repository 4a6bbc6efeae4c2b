#pragma once
// InnerMap: the round face of the canvas minimap. Its radius is where the radar distance ends.
#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Trelvik {

class InnerMap : public engine::Behaviour {
    BR_COMPONENT(InnerMap)
public:
    engine::RectTransform* rect() const { return GetComponent<engine::RectTransform>(); }
    // The smaller half-side of the face's rectangle.
    float radius() const {
        const engine::RectTransform* r = rect();
        if (!r) return 0.0f;
        const engine::Rect corner = r->rect();
        return std::min(std::fabs(corner.x), std::fabs(corner.y));
    }
};

}  // namespace Trelvik
