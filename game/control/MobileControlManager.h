#pragma once
// MobileControlManager: the on-screen controls of a phone. It holds one panel per steering method — touch (steer
// buttons and pedals), tilt (pedals only; the phone is the wheel) and wheel (the on-screen wheel and pedals) —
// shows the one the player chose in the settings ("MobileControlType"), hands that panel's buttons to the input
// manager, and wires the buttons that do one thing when tapped: respawn, switch the camera, pause.
//
// The controls show only while the race display shows the race (showWith, the display's race panel): not over
// the starting grid, the results or a replay. The tilt's neutral position is taken when the race starts, and
// again whenever the player switches to tilt steering.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class CanvasGroup;
}

namespace Trelvik {

class PlayerControl;

class MobileControlManager : public engine::Behaviour {
    BR_COMPONENT(MobileControlManager)
public:
    static constexpr std::string_view kTouch = "Touch";
    static constexpr std::string_view kTilt = "Tilt";
    static constexpr std::string_view kSteer = "Steer";
    // The steering method a race drives with: the stored one, or touch while none is stored yet (the first race
    // stores that itself).
    static std::string StoredMethod();

    static inline engine::Ref<MobileControlManager> instance;

    engine::Ref<PlayerControl> playerControl;  // the player's driving the controls were last applied to
    engine::Ref<engine::SceneObject> touchPanel;
    engine::Ref<engine::SceneObject> tiltPanel;
    engine::Ref<engine::SceneObject> SteerPanel;
    // The controls are seen and touched only while this object is shown (none: always).
    engine::Ref<engine::SceneObject> showWith;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Shows the panel of the stored steering method, sets the method on control and registers the buttons.
    void UpdateControls(PlayerControl& control);
    // Hands the buttons of the panel shown to the input manager and wires the one-off buttons.
    void SetMobileUiButtons();

private:
    void Show(bool shown);
    void CalibrateTiltOnRaceStart();

    engine::Ref<engine::CanvasGroup> group_;
    bool raceStarted_ = false;
};

}  // namespace Trelvik
