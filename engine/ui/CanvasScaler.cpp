/*
 * Works out the scale from the screen size and the reference, which ReferenceFor may turn first.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

Vector2 CanvasScaler::ReferenceFor(const Vector2& screenSize) const {
    const bool turn =
        uprightOnTallScreens && screenSize.y > screenSize.x && referenceResolution.x > referenceResolution.y;
    return turn ? Vector2(referenceResolution.y, referenceResolution.x) : referenceResolution;
}

float CanvasScaler::ScaleFor(const Vector2& screenSize) const {
    float scale = scaleFactor;
    const Vector2 reference = ReferenceFor(screenSize);
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && reference.x > 0 && reference.y > 0 && screenSize.x > 0 &&
        screenSize.y > 0) {
        // Logarithms make doubling and halving cancel out. A 2560 by 720 screen against 1280 by
        // 720 gives 1 and 0: match 0.5 yields 2^0.5, about 1.41, and Expand yields 1.
        const float logWidth = std::log2(screenSize.x / reference.x);
        const float logHeight = std::log2(screenSize.y / reference.y);
        const float match = Mathf::Clamp01(matchWidthOrHeight);
        scale = screenMatchMode == ScreenMatchMode::Expand ? std::exp2(std::min(logWidth, logHeight))
                                                           : std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // Canvas divides by this, so zero, negative, NaN and infinite results become 1e-4.
    return std::isfinite(scale) && scale > 1e-4f ? scale : 1e-4f;
}

}  // namespace engine
