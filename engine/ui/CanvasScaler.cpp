#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

float CanvasScaler::FitMatch(const Vector2& screenSize, const Vector2& reference) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || reference.y <= 0.0f) return 0.5f;
    return screenSize.x / screenSize.y < reference.x / reference.y ? 0.0f : 1.0f;
}

float CanvasScaler::ScaleFor(const Vector2& screenSize) const {
    float scale = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0 &&
        screenSize.x > 0 && screenSize.y > 0) {
        const float logWidth = std::log2(screenSize.x / referenceResolution.x);
        const float logHeight = std::log2(screenSize.y / referenceResolution.y);
        const float match =
            fitToScreen ? FitMatch(screenSize, referenceResolution) : Mathf::Clamp01(matchWidthOrHeight);
        scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    return std::isfinite(scale) && scale > 1e-4f ? scale : 1e-4f;
}

}  // namespace engine
