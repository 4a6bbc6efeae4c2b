/*
 * Turns finger movement around an on-screen graphic into a steering value. Start takes the
 * graphic's rectangle, hooks three pointer listeners onto the graphic and measures its centre; the
 * listeners then add up the swept angle in wheelAngle. Update publishes that angle as a fraction
 * of the maximum, winds it back while no finger holds the wheel, and rotates the graphic to match.
 * wheelPrevAngle links one pointer event to the next, so a press has to set it before a drag is
 * measured.
 */
#include "game/control/SteeringWheel.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"

namespace Trelvik {

namespace {
using engine::EventTriggerType;
// Listener ids are stored under the same index, so this order must match Listen for StopListening
// to remove each id from its own event.
constexpr std::array<EventTriggerType, 3> kEvents = {EventTriggerType::PointerDown, EventTriggerType::Drag,
                                                     EventTriggerType::PointerUp};
}  // namespace

void SteeringWheel::Awake() {
    mee = this;
}

void SteeringWheel::OnDestroy() {
    StopListening();
    // A newer wheel may have taken mee by now, so only the wheel it still points to clears it.
    if (mee.get() == this) mee.reset();
}

void SteeringWheel::RemapRefs(engine::RefRemap& remap) {
    remap(UI_Element);
    remap(rectT);
}

void SteeringWheel::Start() {
    engine::Graphic* graphic = UI_Element.get();
    if (!graphic) return;
    rectT = graphic->rectTransform();
    Listen();
    FindCenter();
}

void SteeringWheel::Listen() {
    engine::SceneObject& target = UI_Element->gameObject();
    engine::EventTrigger* trigger = target.GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = &target.AddComponent<engine::EventTrigger>();
    listening_.trigger = trigger;
    // The relay may outlive the wheel: each listener checks the wheel is still there.
    const engine::Ref<SteeringWheel> self(this);
    listening_.ids[0] = trigger->AddListener(kEvents[0], [self](engine::PointerEventData& e) {
        if (SteeringWheel* w = self.get()) w->PressWheel(e);
    });
    listening_.ids[1] = trigger->AddListener(kEvents[1], [self](engine::PointerEventData& e) {
        if (SteeringWheel* w = self.get()) w->DragWheel(e);
    });
    listening_.ids[2] = trigger->AddListener(kEvents[2], [self](engine::PointerEventData& e) {
        if (SteeringWheel* w = self.get()) w->ReleaseWheel(e);
    });
}

void SteeringWheel::StopListening() {
    if (engine::EventTrigger* trigger = listening_.trigger.get())
        for (size_t i = 0; i < kEvents.size(); ++i) trigger->Get(kEvents[i]).RemoveListener(listening_.ids[i]);
    listening_.ids = {};
    listening_.trigger.reset();
}

void SteeringWheel::FindCenter() {
    const engine::RectTransform* rect = rectT.get();
    if (!rect) return;
    // The centre of the rectangle spanned by the lower-left and upper-right corners on screen.
    const std::array<engine::Vector3, 4> corners = rect->GetWorldCorners();
    centerPoint = (engine::Vector2(corners[0]) + engine::Vector2(corners[2])) * 0.5f;
}

float SteeringWheel::FingerAngle(const engine::Vector2& finger) const {
    return engine::Vec::Angle(engine::Vector2(0.0f, 1.0f), finger - centerPoint);
}

void SteeringWheel::PressWheel(const engine::PointerEventData& eventData) {
    // The screen may have changed shape since the first frame (a phone turned, a window resized).
    FindCenter();
    wheelBeingHeld = true;
    // The sweep starts at the finger's present angle, so touching the wheel does not turn it; only
    // later movement does.
    wheelPrevAngle = FingerAngle(eventData.position);
}

void SteeringWheel::DragWheel(const engine::PointerEventData& eventData) {
    const engine::Vector2 finger = eventData.position;
    const float a = FingerAngle(finger);
    if (glm::length(finger - centerPoint) > kCentreDeadZone) {
        // On the right half the angle from up grows as the finger goes clockwise; on the left half it shrinks.
        if (finger.x > centerPoint.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
    }
    // Sweep beyond the limit is not stored: at 195 degrees a sweep of 10 stops at 200, and turning
    // back then acts at once.
    wheelAngle = engine::Mathf::Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Updated inside the dead zone too, so a finger leaving it does not add the whole angle swept
    // there in one jump.
    wheelPrevAngle = a;
}

void SteeringWheel::ReleaseWheel(const engine::PointerEventData& eventData) {
    // Counts the finger's last movement before the wheel is let go.
    DragWheel(eventData);
    wheelBeingHeld = false;
}

void SteeringWheel::Update() {
    SteerAngleVal = wheelAngle / maximumSteeringAngle;
    if (!wheelBeingHeld && !engine::Mathf::Approximately(0.0f, wheelAngle)) {
        // A step longer than the remaining angle would overshoot and swing about the centre, so it
        // lands on exactly 0. At 200 degrees per second and a 0.02 s frame the step is 4: an angle
        // of 10 goes to 6, 2 and then 0.
        const float step = wheelReleasedSpeed * engine::Time::deltaTime();
        if (step > std::fabs(wheelAngle))
            wheelAngle = 0.0f;
        else
            wheelAngle -= engine::Mathf::Sign(wheelAngle) * step;
    }
    if (engine::RectTransform* rect = rectT.get())
        rect->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, -wheelAngle));
}

}  // namespace Trelvik
