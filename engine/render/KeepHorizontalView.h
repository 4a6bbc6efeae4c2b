#pragma once
// KeepHorizontalView: a camera that shows at least as much from side to side on a narrow screen (a phone held
// upright) as on the reference 16:9 one: below that shape its vertical field of view widens to keep the
// horizontal one, up to maxFieldOfView. On wider screens it is fieldOfView as authored.
#include "engine/core/Component.h"

namespace engine {

class KeepHorizontalView : public Behaviour {
    BR_COMPONENT(KeepHorizontalView)
public:
    // The vertical field of view on the reference screen, degrees.
    float fieldOfView = 60.0f;
    float referenceAspect = 16.0f / 9.0f;
    float maxFieldOfView = 110.0f;

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

    // The vertical field of view for a screen of this width / height.
    float FieldOfViewFor(float aspect) const;
    // Sets the camera's field of view for the screen as it is now (a component that changes fieldOfView calls it
    // so that the new angle shows this frame).
    void Fit();
};

}  // namespace engine
