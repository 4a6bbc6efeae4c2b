#pragma once
// ControlSettings: the race's small control-settings panel. Three buttons choose the steering method on a phone
// (touch buttons, tilt, the on-screen wheel); the check mark sits on the chosen one. Tilt always comes with
// automatic acceleration, the other two without it, and the player's driver re-reads its settings at once.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace Trelvik {

class ControlSettings : public engine::Behaviour {
    BR_COMPONENT(ControlSettings)
public:
    // Marks the chosen method: moved onto the chosen button.
    engine::Ref<engine::SceneObject> checkMark;
    engine::Ref<engine::Button> touchBtn, tiltBtn, steerBtn;

    ControlSettings();

    void Start() override;
    void RemapRefs(engine::RefRemap& remap) override;

    void TiltControl();
    void TouchControls();
    void SteerControls();

private:
    void Choose(std::string_view method, std::string_view autoAcceleration, const engine::Ref<engine::Button>& button);
    void MarkButton(const engine::Ref<engine::Button>& button);
};

}  // namespace Trelvik
