#pragma once
// CanvasScaler: how many screen pixels one canvas unit is. With ScaleWithScreenSize the layout is made for the
// reference resolution (1280 × 720) and follows the screen: matchWidthOrHeight 0 scales by the width, 1 by the
// height, values between blend the two on a logarithmic scale (so 0.5 on a screen twice as wide and half as tall
// keeps the scale at 1). ConstantPixelSize uses scaleFactor as it is.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class CanvasScaler final : public Behaviour {
    BR_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    // Scale by the width on a screen narrower than the reference shape, by the height on any other (in place of
    // matchWidthOrHeight): the whole reference layout stays on screen whatever its shape.
    bool fitToScreen = false;
    float scaleFactor = 1.0f;

    // Pixels per canvas unit on a screen of this size (always above 0).
    float ScaleFor(const Vector2& screenSize) const;
    // The blend fitToScreen uses on a screen of this size: 0 (by width) or 1 (by height).
    static float FitMatch(const Vector2& screenSize, const Vector2& reference);
};

}  // namespace engine
