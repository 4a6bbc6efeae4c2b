#pragma once
// ScreenFit: keeps the whole reference layout on screen at any shape of screen. The canvas expands: a screen
// narrower than 16:9 (a 4:3 tablet) scales the canvas by its width, a wider one (a 19.5:9 phone) by its height, so
// the canvas is always at least the reference size and the HUD's corners never meet. With upright set, a screen
// held upright follows the reference turned upright (720 × 1280): it scales by its shorter side as a phone lying
// down does, so text and buttons keep their size, and the parts too wide for a 720-unit canvas take their
// upright places (TallScreenPlacement).
#include "engine/core/Component.h"

namespace Trelvik {

class ScreenFit : public engine::Behaviour {
    BR_COMPONENT(ScreenFit)
public:
    bool upright = false;

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace Trelvik
