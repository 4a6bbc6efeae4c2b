/*
 * Reports a graphic's enabling, disabling and destruction to its object's rectangle, and supplies
 * the default draw colour and hit test.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
void Graphic::OnEnable() {
    RectTransform::PartsChangedOn(*this);
}
void Graphic::OnDisable() {
    RectTransform::PartsChangedOn(*this);
}
void Graphic::OnDestroy() {
    RectTransform::PartsChangedOn(*this);
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::HitTest(const Vector2& screenPoint, const RectTransform::Placement& placement) const {
    // A placement squashed to zero area has no inverse; it is treated as a miss before the
    // division by the determinant.
    if (std::fabs(glm::determinant(placement.toScreen)) < 1e-12f) return false;
    const Vector2 local = Vector2(glm::inverse(placement.toScreen) * glm::vec3(screenPoint, 1.0f));
    return placement.rect.Contains(local);
}

}  // namespace engine
