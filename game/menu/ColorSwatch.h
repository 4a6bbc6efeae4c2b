#pragma once
// ColorSwatch: one paint choice of the customise screen; its button calls Choose, which picks paint colorID
// (an index into the menu's bodyColors) for the vehicle on show.
#include "engine/core/Component.h"

namespace Trelvik {

class ColorSwatch : public engine::Behaviour {
    BR_COMPONENT(ColorSwatch)
public:
    int colorID = 0;

    ColorSwatch();
    void Choose();
};

}  // namespace Trelvik
