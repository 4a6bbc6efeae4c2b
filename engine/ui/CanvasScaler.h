#pragma once
// CanvasScaler: how many screen pixels one canvas unit is. With ScaleWithScreenSize the layout is made for the
// reference resolution (1280 × 720) and follows the screen: matchWidthOrHeight 0 scales by the width, 1 by the
// height, values between blend the two on a logarithmic scale (so 0.5 on a screen twice as wide and half as tall
// keeps the scale at 1). With screenMatchMode Expand the scale is the smaller of the two, so the canvas is at least
// the reference size both ways. uprightOnTallScreens turns the reference upright (720 × 1280) on a screen taller
// than it is wide: a phone held upright then scales by its shorter side as it does lying down, and its canvas is
// as wide as the reference is tall. ConstantPixelSize uses scaleFactor as it is.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class CanvasScaler final : public Behaviour {
    BR_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    bool uprightOnTallScreens = false;
    float scaleFactor = 1.0f;

    // Pixels per canvas unit on a screen of this size (always above 0).
    float ScaleFor(const Vector2& screenSize) const;
    // The reference the layout follows on a screen of this size (turned upright on a tall one when asked).
    Vector2 ReferenceFor(const Vector2& screenSize) const;
};

}  // namespace engine
