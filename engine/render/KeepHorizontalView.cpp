#include "engine/render/KeepHorizontalView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace engine {

float KeepHorizontalView::FieldOfViewFor(float aspect) const {
    if (aspect <= 0.0f || aspect >= referenceAspect) return fieldOfView;
    constexpr float kDegrees = 57.2957795f;
    const float half = std::atan(std::tan(fieldOfView * 0.5f / kDegrees) * referenceAspect / aspect);
    return std::min(maxFieldOfView, 2.0f * half * kDegrees);
}

void KeepHorizontalView::Fit() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
    camera->fieldOfView = FieldOfViewFor(aspect);
}

}  // namespace engine
