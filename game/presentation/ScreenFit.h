#pragma once
// ScreenFit: keeps the whole 1280 × 720 reference layout on screen at any shape of screen. A screen narrower than
// 16:9 (a phone held upright, a 4:3 tablet) scales the canvas by its width, a wider one (a 19.5:9 phone) by its
// height, so the canvas is always at least the reference size and the HUD's corners never meet.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace Trelvik {

class ScreenFit : public engine::Behaviour {
    BR_COMPONENT(ScreenFit)
public:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

    // The canvas scaler's blend for a screen of this size: 0 (by width) or 1 (by height).
    static float MatchFor(const engine::Vector2& screen, const engine::Vector2& reference);

private:
    void Fit();
};

}  // namespace Trelvik
