#include "engine/render/KeepHorizontalView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace engine {

float KeepHorizontalView::FieldOfViewFor(float aspect) const {
    return Camera::FieldOfViewKeepingWidth(fieldOfView, referenceAspect, aspect, maxFieldOfView);
}

void KeepHorizontalView::Fit() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
    camera->fieldOfView = FieldOfViewFor(aspect);
    // The angle is widened here: the camera's own widening would widen it twice.
    camera->keepWidthBelowAspect = 0.0f;
}

}  // namespace engine
