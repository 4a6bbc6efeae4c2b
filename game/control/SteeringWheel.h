#pragma once
// SteeringWheel: the on-screen wheel of the wheel panel. A finger on the wheel turns it by the angle it sweeps
// around the wheel's centre, up to maximumSteeringAngle either way; let go, the wheel springs back to the centre
// at wheelReleasedSpeed. SteerAngleVal (−1 .. 1) is what the player's driving reads.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Trelvik {

class SteeringWheel : public engine::Behaviour {
    BR_COMPONENT(SteeringWheel)
public:
    // Fingers this close to the centre (pixels) do not turn the wheel: their angle jumps about.
    static constexpr float kCentreDeadZone = 20.0f;

    engine::Ref<engine::Graphic> UI_Element;   // the wheel graphic
    engine::Ref<engine::RectTransform> rectT;  // its rectangle, turned to show the wheel angle
    engine::Vector2 centerPoint{0.0f, 0.0f};   // screen pixels
    float maximumSteeringAngle = 200.0f;       // degrees either way
    float wheelReleasedSpeed = 200.0f;         // degrees per second back to the centre
    float wheelAngle = 0.0f;                   // degrees, positive = right
    float wheelPrevAngle = 0.0f;               // the finger's angle at the previous touch event
    bool wheelBeingHeld = false;
    float SteerAngleVal = 0.0f;  // −1 .. 1

    // The wheel created last; the player's driving reads it.
    static inline engine::Ref<SteeringWheel> mee;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }
    float GetAngle() const { return wheelAngle; }

    void PressWheel(const engine::PointerEventData& eventData);
    void DragWheel(const engine::PointerEventData& eventData);
    void ReleaseWheel(const engine::PointerEventData& eventData);

private:
    void FindCenter();
    // The unsigned angle, in degrees, between the screen's up and the finger's offset from the centre.
    float FingerAngle(const engine::Vector2& finger) const;
    void Listen();
    void StopListening();

    // The relay on the graphic and the wheel's listeners on it. A copy of the wheel starts with none and listens
    // to its own graphic from its own first frame.
    struct Listening {
        engine::Ref<engine::EventTrigger> trigger;
        std::array<engine::UiListenerId, 3> ids{};
        Listening() = default;
        Listening(const Listening&) {}
        Listening& operator=(const Listening&) { return *this; }
    };
    Listening listening_;
};

}  // namespace Trelvik
