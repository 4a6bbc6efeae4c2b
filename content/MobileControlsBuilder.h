#pragma once
// MobileControlsBuilder: the on-screen controls of the race display and their MobileControlManager, one panel per
// steering method, laid out for thumbs and clear of the HUD on the 1280 × 720 reference screen and on the
// shapes ScreenFit turns phones into (portrait 720 × 1280 and 1080 × 2340, landscape 2340 × 1080):
//   - "TouchPanel": steer left and right bottom-left; accelerate, brake, handbrake and nitro bottom-right, left of
//     the speedometer (upright, in the corner under it);
//   - "TiltPanel": the pedals only, brake under the left thumb and accelerate under the right;
//   - "SteerPanel": the steering wheel bottom-left and the four pedals of the touch panel;
//   - "Actions": camera, respawn and pause under the lap times (the pause takes the display's own pause button's
//     place while the on-screen controls are up).
// Every panel starts hidden; the manager shows the one of the stored steering method.
namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Trelvik {
class MobileControlManager;
}

namespace content {

class MobileControlsBuilder {
public:
    // The controls' object under the canvas ("RaceCanvas/MobileControls/TouchPanel/Accelerate").
    static constexpr const char* kName = "MobileControls";

    // Builds the controls under canvas, in the canvas's scene. With shown false the whole tree stays switched
    // off, so the manager never wakes: a desktop race driven with keys or a pad. showWith: the controls are
    // seen and touched only while this object is shown (the race panel); none: always.
    static Trelvik::MobileControlManager& Build(engine::Transform& canvas, bool shown,
                                                engine::SceneObject* showWith = nullptr);
};

}  // namespace content
